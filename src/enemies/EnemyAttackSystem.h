#pragma once

#include <string>

#include "ecs/Systems.h"
#include "records/Components.h"
#include "records/RuntimeData.h"
#include "records/StaticData.h"

namespace game {

/// The engaged enemy's strike cycle: it reloads, turns towards the fighter, commits once it faces the
/// fighter closely enough, winds up and fires a strike chosen by the fighter's height.
class EnemyAttackSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override {
        in(_world, _attackFilter, _turnFilter, _reloadFilter, _staticData, _runtimeData);
    }
    void Run() override;

  private:
    void Launch();
    void TurnAndCommit();
    void Reload();
    std::string ChooseStrike(ecs::Entity entity, Enemy& enemy);

    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<Enemy, AttackEvent>, ecs::Exc<DeadFlag, AttackTime>>* _attackFilter = nullptr;
    ecs::Filter<ecs::Inc<Enemy, ReadyFlag>, ecs::Exc<ReloadTime, DeadFlag>>* _turnFilter = nullptr;
    ecs::Filter<ecs::Inc<Enemy, ReloadTime>>* _reloadFilter = nullptr;
    StaticData* _staticData = nullptr;
    RuntimeData* _runtimeData = nullptr;
};

}  // namespace game
