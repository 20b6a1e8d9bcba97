/*
 * Keeps a registry of record types and handles values whose C++ type is known only to their entry.
 * Insert fills the registry that Find and All search, and an entry supplies the functions to make,
 * find and add its values. RecordValue pairs an entry with data that entry made, and its codec
 * picks the entry by "type" before reading the fields.
 */
#include "engine/data/RecordTypes.h"

#include <algorithm>
#include <deque>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
// Stable addresses: values and callers keep pointers to entries.
std::deque<RecordType>& Types() {
    // Created on first use, so types can be registered during static initialisation in any order.
    static std::deque<RecordType> types;
    return types;
}
}  // namespace

void RecordType::Read(void* value, const JsonView& json, const FieldContext& context,
                      std::initializer_list<std::string_view> skip) const {
    fields.ReadRecord(value, json, context, name, skip);
}

nlohmann::json RecordType::Write(const void* value) const {
    nlohmann::json out;
    fields.WriteRecord(value, out);
    return out;
}

const RecordType& RecordTypes::Insert(RecordType type) {
    for (auto& t : Types())
        if (t.name == type.name) return t = std::move(type);
    return Types().emplace_back(std::move(type));
}

const RecordType* RecordTypes::Find(std::string_view name) {
    for (auto& t : Types())
        if (t.name == name) return &t;
    return nullptr;
}

const RecordType* RecordTypes::Find(std::type_index type) {
    for (auto& t : Types())
        if (t.type == type) return &t;
    return nullptr;
}

std::vector<const RecordType*> RecordTypes::All() {
    std::vector<const RecordType*> all;
    for (auto& t : Types()) all.push_back(&t);
    // Sorting by name makes the result independent of the order of registration.
    std::sort(all.begin(), all.end(),
              [](const RecordType* a, const RecordType* b) { return a->name < b->name; });
    return all;
}

void RecordTypes::VisitComponents(ecs::World& world, ecs::Entity entity,
                                  const std::function<void(const RecordType&, const void* value)>& visit) {
    if (!world.IsAlive(entity)) return;
    for (const RecordType* type : All())
        if (const void* value = type->find(world, entity)) visit(*type, value);
}

nlohmann::json RecordTypes::WriteComponents(ecs::World& world, ecs::Entity entity) {
    // Starts as an object so that an entity without registered components gives {} and not null.
    nlohmann::json out = nlohmann::json::object();
    VisitComponents(world, entity, [&out](const RecordType& type, const void* value) {
        out[type.name] = type.Write(value);
    });
    return out;
}

RecordValue::RecordValue(const RecordType& type) : type_(&type), data_(type.make(nullptr)) {}

// An empty value has no entry to call, so its copy is empty too.
RecordValue::RecordValue(const RecordValue& other)
    : type_(other.type_), data_(other.type_ ? other.type_->make(other.data_.get()) : nullptr) {}

RecordValue& RecordValue::operator=(const RecordValue& other) {
    // The copy is complete before this value changes, so a throw while making it leaves the old
    // value in place.
    if (this != &other) *this = RecordValue(other);
    return *this;
}

void RecordValue::AddTo(ecs::World& world, ecs::Entity entity) const {
    assert(type_ && "an empty record value is not added");
    type_->addTo(world, entity, data_.get());
}

nlohmann::json RecordValue::Write() const {
    if (!type_) return nullptr;
    nlohmann::json out = type_->Write(data_.get());
    // Set last, so it wins over a field of the same name; Read looks up the entry by it.
    out["type"] = type_->name;
    return out;
}

void FieldCodec<RecordValue>::Read(RecordValue& out, const JsonView& json, const FieldContext& context) {
    if (!json.IsObject()) json.Fail("a component {\"type\": name, fields...}");
    JsonView typeJson = json["type"];
    const RecordType* type = RecordTypes::Find(typeJson.String());
    if (!type) typeJson.Fail("a registered component type");
    // Starts from a fresh value, so nothing of the old one remains under fields the JSON leaves
    // out.
    out = RecordValue(*type);
    type->Read(out.Data(), json, context, {"type"});
}

void FieldCodec<RecordValue>::Write(const RecordValue& value, nlohmann::json& out) {
    out = value.Write();
}

std::string RecordTypeName(const std::type_info& type) {
    const RecordType* registered = RecordTypes::Find(std::type_index(type));
    return registered ? registered->name : PlainTypeName(type);
}

}  // namespace engine
