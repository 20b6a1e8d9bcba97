#include "player/VignetteSwitch.h"

#include "actors/Player.h"
#include "ecs/World.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "records/Components.h"

namespace game {

namespace {

// The world of the fighter that `other` belongs to, or null when `other` is not the fighter or the
// fighter has no live entity (outside a level, or after its world has gone).
ecs::World* FighterWorld(engine::Collider& other, ecs::Entity& entity) {
    Player* player = other.node().Get<Player>();
    if (!player || !player->Entity.IsAlive()) return nullptr;
    entity = player->Entity;
    return entity.GetWorld();
}

}  // namespace

void VignetteSwitch::OnTriggerEnter(engine::Collider& other) {
    ecs::Entity entity;
    if (ecs::World* world = FighterWorld(other, entity)) world->AddOrGet<VignetteFlag>(entity);
}

void VignetteSwitch::OnTriggerExit(engine::Collider& other) {
    ecs::Entity entity;
    if (ecs::World* world = FighterWorld(other, entity); world && world->Has<VignetteFlag>(entity))
        world->Del<VignetteFlag>(entity);
}

}  // namespace game
