#include "attack/PlayerFindTargetAttackPointSystem.h"

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/render/ParticleEffect.h"
#include "records/CameraComponents.h"
#include "records/EnemyComponents.h"

namespace game {

void PlayerFindTargetAttackPointSystem::Run() {
    for (auto [entity, ref, transform, find, chosen] : *_filterPlayer) {
        // Still flying back from the last attack, or taking up the orbit later in this frame, which would
        // end a new attack before its wind-up (the frame after the intro ends).
        if (_world->Has<MoveToPreAttackPointFlag>(entity) || _world->Has<AddPolarEvent>(entity)) continue;
        Player& player = *ref.value;
        _world->AddOrGet<AttackFlag>(entity);
        _world->AddOrGet<MoveFlag>(entity);
        _world->AddOrGet<PreAttackDelay>(entity).time = _staticData->PreAttackWaitTime;
        transform.preAttackPosition = player.node().Position();
        _world->Del<FindPointEvent>(entity);
        _world->Del<Controllabe>(entity);
        _world->Del<Speed>(entity);

        player.Animator->SetFloat("AttackIndex", 0);
        player.DashFX->Play();
        player.PreAttackFX->Play();
        player.PrePreAttackFX->Stop();

        Point& point = *chosen.point;
        _world->AddOrGet<AttackInProgress>(point.Actor->Entity).value = chosen.point;
        _sceneData->AnimeFX->Play();
        _world->AddOrGet<ShakeFlag>(_world->NewEntity()) = {_staticData->PreAttackWaitTime, 5};
    }
}

}  // namespace game
