#include "enemies/EnemyAxe.h"

#include "enemies/EnemyActor.h"
#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"

namespace game {

void EnemyAxe::Enable() {
    Collider->SetEnabled(true);
    EnableFX->Play();
}

void EnemyAxe::Disable() {
    Collider->SetEnabled(false);
    EnableFX->Stop();
    // The blow is over: its warning goes, to come back at the enemy's next commit.
    if (EnemyActor* actor = node().GetInParent<EnemyActor>()) actor->PreAttackFX->SetActive(false);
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
