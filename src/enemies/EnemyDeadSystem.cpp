#include "enemies/EnemyDeadSystem.h"

#include "enemies/EnemyActor.h"
#include "enemies/Point.h"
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
        _world->Get<NextEnemyEvent>(_world->NewEntity());
        _world->Get<DeadFlag>(entity);
        _world->Del<DeadEvent>(entity);
    }
}

}  // namespace game
