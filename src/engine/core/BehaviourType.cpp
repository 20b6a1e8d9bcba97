/*
 * Keeps registered behaviour types in one process-wide list, searched from the front by name or by
 * C++ type; Register in the header builds an entry and Insert stores it.
 */
#include "engine/core/BehaviourType.h"

#include <deque>

namespace engine {

namespace {
// Stable addresses: callers keep pointers to entries.
std::deque<BehaviourType>& Types() {
    static std::deque<BehaviourType> types;
    return types;
}
}  // namespace

BehaviourType& BehaviourTypes::Insert(BehaviourType type) {
    // Assigning over the old entry keeps its address, so pointers from an earlier Find see the new
    // type.
    for (auto& t : Types())
        if (t.name == type.name) return t = std::move(type);
    return Types().emplace_back(std::move(type));
}

const BehaviourType* BehaviourTypes::Find(std::string_view name) {
    for (auto& t : Types())
        if (t.name == name) return &t;
    return nullptr;
}

void BehaviourTypes::Reset() {
    Types().clear();
}

const BehaviourType* BehaviourTypes::Find(std::type_index type) {
    for (auto& t : Types())
        if (t.type == type) return &t;
    return nullptr;
}

}  // namespace engine
