#include "player/PlayerAnimatorSystem.h"

#include "actors/Player.h"
#include "engine/animation/Animator.h"

namespace game {

void PlayerAnimatorSystem::Run() {
    for (auto [entity, player, transform] : *_filter) {
        engine::Vec3 smooth = transform.smoothDirection;
        // a flight to a start point counts as moving once its reload is over, whatever the finger does
        bool flying = _world->Has<MoveToStartPointFlag>(entity) && !_world->Has<ReloadTime>(entity);
        bool isMove =
            (engine::length(smooth) > 0.2f && _runtimeData->GameState != GameState::Before) || flying;
        bool isAttack = _world->Has<AttackReadyFlag>(entity);

        engine::Animator& animator = *player.value->Animator;
        animator.SetBool("isAttack", isAttack);
        animator.SetBool("isMove", isMove);
        animator.SetFloat("dirX", smooth.x);
        animator.SetFloat("dirY", smooth.y);
    }
}

}  // namespace game
