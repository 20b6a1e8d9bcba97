#include "attack/PlayerPreAttackSystem.h"

#include "actors/Player.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleEffect.h"
#include "records/CameraComponents.h"

namespace game {

void PlayerPreAttackSystem::Run() {
    for (auto [entity, ref, transform, move, delay] : *_filter) {
        Player& player = *ref.value;
        const float wait = _staticData->PreAttackWaitTime;
        const float left = delay.time;
        if (left == wait) {  // the launch frame: the launch has just set the full wind-up
            player.Animator->SetTrigger("StartAttack");
            player.PrePreAttackFX->Play();
        }
        // Tested before the count-down, so the wind-up ends on the first frame that starts below zero.
        if (left < 0) {
            player.Animator->SetFloat("AttackIndex", 0);
            player.DashFX->Play();
            player.PreAttackFX->Play();
            player.PrePreAttackFX->Stop();
            _world->AddOrGet<ShakeFlag>(_world->NewEntity()) = {wait, 5};
            _world->Del<PreAttackDelay>(entity);
        } else {
            delay.time = left - engine::Time::DeltaTime();
        }
    }
}

}  // namespace game
