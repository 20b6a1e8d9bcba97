/*
 * Keeps a handle to the current level's world and writes lists of record values onto entities,
 * checking the entity and the whole list before the first write.
 */
#include "bridge/MonoConverter.h"

#include <string>

#include "engine/core/Object.h"

namespace game {

void MonoConverter::Init(ecs::World& world) {
    world_ = ecs::WorldRef(world);
}

bool MonoConverter::HasWorld() {
    return world_.Get() != nullptr;
}

ecs::World* MonoConverter::GetWorld() {
    return world_.Get();
}

void MonoConverter::Execute(ecs::Entity entity, const std::vector<engine::RecordValue>& components) {
    // Taken from the handle, not from the stored world, and null once the entity's world is gone.
    ecs::World* world = entity.GetWorld();
    if (!world || !entity.IsAlive()) throw engine::SceneError("components for an entity that is not alive");
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i].Empty())
            throw engine::SceneError("component list entry " + std::to_string(i) + " is empty");
    for (const engine::RecordValue& value : components) value.AddTo(*world, entity);
}

}  // namespace game
