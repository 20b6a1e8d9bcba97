#include "player/PlayerMoveToStartPointSystem.h"

#include <algorithm>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace game {

void PlayerMoveToStartPointSystem::Run() {
    for (auto [entity, player, transform, flight] : *_filter) {
        // The progress is tested before it advances: the frame that reaches 1 still moves, the next ends.
        if (flight.time < 1) {
            engine::Vec3 goal = _runtimeData->CurrentEnemy->StartPoint->Position();
            float f = std::clamp(_staticData->FlyToStartPointCurve.Evaluate(flight.time), 0.0f, 1.0f);
            player.value->node().SetPosition(flight.start + (goal - flight.start) * f);
            if (_world->Has<Controllabe>(entity)) _world->Del<Controllabe>(entity);
            float speed = _runtimeData->IndexEnemy != 0 ? _staticData->FlyToNextStartPointSpeed
                                                        : _staticData->FlyToStartPointSpeed;
            flight.time += speed * engine::Time::DeltaTime();
        } else {
            EnemyActor* enemy = _runtimeData->CurrentEnemy.Get();
            if (enemy && enemy->Entity.IsAlive()) {  // a gone enemy is not made ready; the orbit still is
                _world->AddOrGet<ReadyFlag>(enemy->Entity);
                _world->AddOrGet<ReloadTime>(enemy->Entity).delayForAttack = 1;
            }
            _world->AddOrGet<AddPolarEvent>(entity);
            _world->Del<MoveToStartPointFlag>(entity);
        }
    }
}

}  // namespace game
