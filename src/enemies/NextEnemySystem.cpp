#include "enemies/NextEnemySystem.h"

#include "enemies/EnemyActor.h"
#include "engine/animation/Animator.h"
#include "player/Player.h"

namespace game {

void NextEnemySystem::Run() {
    for (auto [entity, next] : *_filter) {
        long last = static_cast<long>(_sceneData->Enemies.size()) - 1;
        if (_runtimeData->IndexEnemy < last) {
            _runtimeData->IndexEnemy += 1;
            _runtimeData->CurrentEnemy = engine::At(_sceneData->Enemies, _runtimeData->IndexEnemy);
            _runtimeData->CurrentEnemy->Animator->SetBool("Move", false);
            SendFighter(_runtimeData->Player->Entity);
        } else {
            _world->Get<WinEvent>(_world->NewEntity());
        }
        _world->Del<NextEnemyEvent>(entity);
    }
}

void NextEnemySystem::SendFighter(ecs::Entity fighter) {
    // The flight starts where the last attack was launched, once the reload has run out.
    auto& flight = _world->Get<MoveToStartPointFlag>(fighter);
    flight.time = 0;
    flight.start = _world->Get<TransformRef>(fighter).preAttackPosition;
    _world->Get<RotateFlag>(fighter);
    _world->Get<ReloadTime>(fighter).delayForAttack = _staticData->ReloadTime;
    _world->Del<PolarCoordinates>(fighter);
    _world->Del<Controllabe>(fighter);
    _world->Del<FindPointEvent>(fighter);
}

}  // namespace game
