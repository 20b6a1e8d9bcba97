#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "ecs/Entity.h"

namespace engine {

struct RecordType;

/// A value of any registered record type, held by copy: an entry of a component list in a scene.
/// Copies are deep; an empty value has no type. (`Of` and the type's own calls are in RecordTypes.h.)
class RecordValue {
  public:
    RecordValue() = default;
    /// A zero value of `type`.
    explicit RecordValue(const RecordType& type);
    /// A copy of `value`, whose type must be registered.
    template <class T>
    static RecordValue Of(const T& value);
    RecordValue(const RecordValue& other);
    RecordValue& operator=(const RecordValue& other);
    RecordValue(RecordValue&&) noexcept = default;
    RecordValue& operator=(RecordValue&&) noexcept = default;

    bool Empty() const { return type_ == nullptr; }
    /// The record's type; null when empty.
    const RecordType* Type() const { return type_; }
    /// The record, when it is a T; null otherwise.
    template <class T>
    T* As() const;
    void* Data() const { return data_.get(); }
    /// Add-or-get of the record's type on `entity`, overwritten whole with this value. Not for an empty
    /// value; throws SceneError (the world's own error) on a dead handle.
    void AddTo(ecs::World& world, ecs::Entity entity) const;
    /// `{"type": "ReloadTime", "delayForAttack": 2.5}`; null when empty.
    nlohmann::json Write() const;

  private:
    const RecordType* type_ = nullptr;
    std::shared_ptr<void> data_;
};

}  // namespace engine
