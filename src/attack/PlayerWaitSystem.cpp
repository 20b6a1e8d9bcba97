#include "attack/PlayerWaitSystem.h"

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace game {

void PlayerWaitSystem::Run() {
    for (auto [entity, ref, wait] : *_filterSpeed) {
        if (wait.time > 0) {
            wait.time -= engine::Time::DeltaTime();
            _runtimeData->CurrentEnemy->Animator->speed = 0;
        } else {
            // The strike effect stays where the combo left it, no longer carried by the fighter.
            ref.value->AttackFX->SetParent(nullptr, true);
            _world->Del<Wait>(entity);
        }
    }
}

}  // namespace game
