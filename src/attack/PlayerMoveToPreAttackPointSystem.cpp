/*
 * Flies the fighter from startPoint back to preAttackPosition, then closes the attack. While the
 * progress is below 1 a frame only moves the fighter; the first frame that starts at 1 or more
 * does the closing steps instead.
 */
#include "attack/PlayerMoveToPreAttackPointSystem.h"

#include <algorithm>

#include "actors/Player.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace game {

void PlayerMoveToPreAttackPointSystem::Run() {
    for (auto [entity, ref, transform, back] : *_playerFilter) {
        if (back.time < 1) {
            const engine::Vec3 start = back.startPoint;
            const engine::Vec3 end = transform.preAttackPosition;
            // The clamp keeps a curve that overshoots from carrying the fighter past either end.
            const float k = std::clamp(_staticData->FlyToPreAttackPointCurve.Evaluate(back.time), 0.0f, 1.0f);
            ref.value->node().SetPosition(start + (end - start) * k);
            back.time += engine::Time::DeltaTime() * _staticData->FlyToPreAttackPointSpeed;
            continue;
        }
        if (_runtimeData->GameState == GameState::Playing) _sceneData->AnimatorCamera->Play("BasicCamera");
        // With a flight to the next enemy pending, that flight takes over and steering stays off.
        if (!_world->Has<MoveToStartPointFlag>(entity)) _world->AddOrGet<Controllabe>(entity);
        // PlayerFindTargetAttackPointSystem skips fighters with this flag, so the next launch
        // needs it gone.
        _world->Del<AttackFlag>(entity);
        _world->Del<MoveToPreAttackPointFlag>(entity);
    }
}

}  // namespace game
