#include "attack/PlayerMoveToTargetAttackSystem.h"

#include <algorithm>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleEffect.h"
#include "records/CameraComponents.h"

namespace game {

void PlayerMoveToTargetAttackSystem::Run() {
    for (auto [entity, ref, transform, move] : *_filterSpeed) {
        for (auto [enemy, attacked] : *_filterEnemy) {
            Player& player = *ref.value;
            const Point& point = *attacked.value;
            // Placed from the progress before this frame's step; the target is read afresh every frame.
            const engine::Vec3 start = transform.preAttackPosition;
            const engine::Vec3 end = point.Target->Position() + _staticData->AttackTargetOffset;
            const float k = std::clamp(_staticData->FlyToAttackPointCurve.Evaluate(move.time), 0.0f, 1.0f);
            player.node().SetPosition(start + (end - start) * k);

            if (move.time < 1)
                Fly(entity, player, move, point);
            else  // the frame after the one in which the progress reached 1
                Arrive(entity, player, attacked.value);
        }
    }
}

void PlayerMoveToTargetAttackSystem::Fly(ecs::Entity fighter, Player& player, MoveFlag& move,
                                         const Point& point) {
    move.time += engine::Time::DeltaTime() * _staticData->FlyToAttackPointSpeed;
    if (move.time > _staticData->CurveValueToAttack) _world->AddOrGet<AttackReadyFlag>(fighter);
    point.Actor->Animator->speed = _staticData->PlayerAttackEnemyAnimatorSpeed;
    if (move.time > 0.85f && _staticData->EnableCombo) {
        // Restarted on every late frame of the dash, at its starting size.
        engine::Node& fx = *player.AttackFX;
        fx.SetActive(false);
        fx.SetActive(true);
        fx.SetLocalScale(engine::Vec3(_staticData->AttackFXStartScale));
    }
}

void PlayerMoveToTargetAttackSystem::Arrive(ecs::Entity fighter, Player& player, const RefTo<Point>& point) {
    const engine::Vec3 target = point->Target->Position();
    if (!player.StartAttackFX->isPlaying()) {
        player.StartAttackFX->node().SetPosition(target);
        player.StartAttackFX->Play();
    }
    player.PreAttackFX->Stop();
    if (_staticData->EnableCombo) {
        _world->AddOrGet<ComboFlag>(fighter).point = point;
        // The combo window: the strike and the flight back wait while taps play combo attacks.
        _world->AddOrGet<Wait>(fighter).time = _staticData->AttackWaitComboTime;
    }
    _world->AddOrGet<ShakeFlag>(_world->NewEntity()) = {1, 10};
    if (!_world->Has<MoveToPreAttackPointFlag>(fighter))
        _world->AddOrGet<MoveToPreAttackPointFlag>(fighter) = {_runtimeData->PlayerPosition, 0, {}};
    _world->AddOrGet<AttackEvent>(fighter);
    _world->Del<MoveFlag>(fighter);
}

}  // namespace game
