/*
 * Answers a NextEnemyEvent either by advancing the shared index and current enemy and preparing
 * the fighter's flight, or by raising WinEvent when no enemy is left.
 */
#include "enemies/NextEnemySystem.h"

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "engine/animation/Animator.h"

namespace game {

void NextEnemySystem::Run() {
    for (auto [entity, next] : *_filter) {
        // Signed, so an empty list gives -1 instead of wrapping. With three enemies last is 2:
        // index 1 moves on to 2, index 2 wins.
        long last = static_cast<long>(_sceneData->Enemies.size()) - 1;
        if (_runtimeData->IndexEnemy < last) {
            _runtimeData->IndexEnemy += 1;
            _runtimeData->CurrentEnemy = engine::At(_sceneData->Enemies, _runtimeData->IndexEnemy);
            _runtimeData->CurrentEnemy->Animator->SetBool("Move", false);
            SendFighter(_runtimeData->Player->Entity);
        } else {
            _world->AddOrGet<WinEvent>(_world->NewEntity());
        }
        _world->Del<NextEnemyEvent>(entity);
    }
}

void NextEnemySystem::SendFighter(ecs::Entity fighter) {
    // The flight starts where the last attack was launched, once the reload has run out.
    auto& flight = _world->AddOrGet<MoveToStartPointFlag>(fighter);
    // AddOrGet can hand back a component that is already there, so the clock is reset explicitly.
    flight.time = 0;
    flight.start = _world->AddOrGet<TransformRef>(fighter).preAttackPosition;
    _world->AddOrGet<RotateFlag>(fighter);
    _world->AddOrGet<ReloadTime>(fighter).delayForAttack = _staticData->ReloadTime;
    _world->Del<PolarCoordinates>(fighter);
    _world->Del<Controllabe>(fighter);
    _world->Del<FindPointEvent>(fighter);
}

}  // namespace game
