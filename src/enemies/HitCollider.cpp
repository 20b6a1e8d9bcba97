#include "enemies/HitCollider.h"

#include "actors/Player.h"
#include "ecs/World.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "records/Components.h"

namespace game {

void HitCollider::OnTriggerEnter(engine::Collider& other) {
    // Only the fighter's own volume counts, not one on a part of it.
    Player* player = other.node().Get<Player>();
    if (!player) return;
    ecs::World* world = player->Entity.GetWorld();
    if (!world || !player->Entity.IsAlive()) return;  // a contact outside a level
    if (world->Has<AttackFlag>(player->Entity)) return;
    world->AddOrGet<DeadEvent>(player->Entity);
}

}  // namespace game
