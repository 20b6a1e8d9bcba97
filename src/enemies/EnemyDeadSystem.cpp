/*
 * Carries out a death for each DeadEvent and raises NextEnemyEvent on a fresh entity, which
 * NextEnemySystem consumes.
 */
#include "enemies/EnemyDeadSystem.h"

#include "actors/EnemyActor.h"
#include "actors/Point.h"
#include "engine/core/Node.h"
#include "engine/puppet/Puppet.h"

namespace game {

void EnemyDeadSystem::Run() {
    for (auto [entity, enemy, dead] : *_filter) {
        EnemyActor& actor = *enemy.value;
        actor.Puppet->pinWeight = 0;
        actor.Puppet->SetState(engine::Puppet::State::Dead);
        actor.ReplaceMaterials(_staticData->EnemyDeadMaterial);  // severed pieces too
        for (auto& point : actor.Points) point->View->SetActive(false);
        _world->AddOrGet<NextEnemyEvent>(_world->NewEntity());
        // Outlasts the event: it bars the enemy from launching and turning, and keeps its markers
        // hidden.
        _world->AddOrGet<DeadFlag>(entity);
        _world->Del<DeadEvent>(entity);
    }
}

}  // namespace game
