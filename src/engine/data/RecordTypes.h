#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "ecs/World.h"
#include "engine/data/FieldBinder.h"
#include "engine/data/RecordValue.h"

namespace engine {

/// What the engine knows of a plain record type (a component) by name: its fields, listed once by
/// the type's `static void Fields(FieldBinder&)`, and how to copy a value of it and put it on an entity.
struct RecordType {
    std::string name;
    std::type_index type = typeid(void);
    FieldBinder fields;
    /// A new value: a copy of `from`, or a zero value when `from` is null.
    std::function<std::shared_ptr<void>(const void* from)> make;
    /// Add-or-get on the entity, then the whole record is overwritten with `value`.
    std::function<void(ecs::World&, ecs::Entity, const void* value)> addTo;
    /// The entity's record of this type, or null when it holds none (or is not alive). Valid until the
    /// record is deleted.
    std::function<const void*(ecs::World&, ecs::Entity)> find;

    /// Reads the members of `json` into `value` (a record of this type); bad data throws DataError.
    void Read(void* value, const JsonView& json, const FieldContext& context,
              std::initializer_list<std::string_view> skip = {}) const;
    /// The fields of `value` as a JSON object by field name.
    nlohmann::json Write(const void* value) const;
};

/// The registry of record types by name (the game registers its component catalogue at start-up).
class RecordTypes {
  public:
    /// Registers T under `name` (replacing an earlier type of that name) with its fields. Every field of a
    /// record type must be writable.
    template <class T>
    static const RecordType& Register(std::string name);
    static const RecordType* Find(std::string_view name);
    static const RecordType* Find(std::type_index type);
    /// Every registered type, by name in alphabetical order.
    static std::vector<const RecordType*> All();

    /// Calls `visit` with each record of a registered type that `entity` holds, by type name in
    /// alphabetical order, so that two runs visit alike. Nothing for a dead handle.
    static void VisitComponents(ecs::World& world, ecs::Entity entity,
                                const std::function<void(const RecordType&, const void* value)>& visit);
    /// The entity's records as `{"ReloadTime": {"delayForAttack": 2.5}, ...}`.
    static nlohmann::json WriteComponents(ecs::World& world, ecs::Entity entity);

  private:
    static const RecordType& Insert(RecordType type);
};

/// A component entry: `{"type": "ReloadTime", "delayForAttack": 2.5}`, the fields left out being zero.
/// Its fields that name nodes wait for the tree on their own.
template <>
struct FieldCodec<RecordValue> {
    static constexpr bool kDeferred = false;
    static void Read(RecordValue& out, const JsonView& json, const FieldContext& context);
    static void Write(const RecordValue& value, nlohmann::json& out);
};

template <class T>
const RecordType& RecordTypes::Register(std::string name) {
    static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                  "a record is a plain value");
    RecordType type;
    type.name = std::move(name);
    type.type = typeid(T);
    if constexpr (requires(FieldBinder & b) { T::Fields(b); }) T::Fields(type.fields);
    for ([[maybe_unused]] auto& entry : type.fields.Entries()) {
        assert(entry.write && "every field of a record type can be written out");
        assert(entry.name != "type" && "\"type\" names the record type in a component entry");
    }
    type.make = [](const void* from) -> std::shared_ptr<void> {
        return from ? std::make_shared<T>(*static_cast<const T*>(from)) : std::make_shared<T>();
    };
    type.addTo = [](ecs::World& world, ecs::Entity entity, const void* value) {
        world.AddOrGet<T>(entity) = *static_cast<const T*>(value);
    };
    type.find = [](ecs::World& world, ecs::Entity entity) -> const void* {
        return world.Has<T>(entity) ? &world.AddOrGet<T>(entity) : nullptr;
    };
    return Insert(std::move(type));
}

template <class T>
T* RecordValue::As() const {
    return type_ && type_->type == typeid(T) ? static_cast<T*>(data_.get()) : nullptr;
}

template <class T>
RecordValue RecordValue::Of(const T& value) {
    const RecordType* type = RecordTypes::Find(typeid(T));
    assert(type && "the record type is registered");
    if (!type) return {};
    RecordValue made(*type);
    *static_cast<T*>(made.data_.get()) = value;
    return made;
}

}  // namespace engine
