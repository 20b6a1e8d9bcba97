/*
 * Turns a weapon's collider and glow on for a blow and off after it, then looks up the enemy among
 * its parents to clear that enemy's strike warning.
 */
#include "enemies/EnemyAxe.h"

#include "actors/EnemyActor.h"
#include "ecs/World.h"
#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"
#include "records/Components.h"

namespace game {

void EnemyAxe::Enable() {
    Collider->SetEnabled(true);
    EnableFX->Play();
}

void EnemyAxe::Disable() {
    Collider->SetEnabled(false);
    EnableFX->Stop();
    // The blow is over: its warning goes, unless the enemy has committed to its next blow already.
    EnemyActor* actor = node().GetInParent<EnemyActor>();
    // A weapon with no enemy above it still switches off; there is just no warning to clear.
    if (!actor) return;
    const ecs::World* world = actor->Entity.GetWorld();
    // AttackEvent stays on the enemy from commit to launch, so while it is there the warning
    // belongs to the coming blow.
    const bool windingUp = world && actor->Entity.IsAlive() && world->Has<AttackEvent>(actor->Entity);
    if (!windingUp) actor->PreAttackFX->SetActive(false);
}

void EnemyAxe::Fields(engine::FieldBinder& b) {
    b.Field("Collider", &EnemyAxe::Collider);
    b.Field("EnableFX", &EnemyAxe::EnableFX);
}

void EnemyAxe::Methods(engine::MethodTable<EnemyAxe>& t) {
    t.Add("Enable", &EnemyAxe::Enable);
    t.Add("Disable", &EnemyAxe::Disable);
}

}  // namespace game
