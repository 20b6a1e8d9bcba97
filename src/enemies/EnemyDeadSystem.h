#pragma once

#include "ecs/Systems.h"
#include "records/Components.h"
#include "records/StaticData.h"

namespace game {

/// An enemy's death: its body goes limp, it takes the dead material, its markers go and the fight is
/// handed over.
class EnemyDeadSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _staticData); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<Enemy, DeadEvent>>* _filter = nullptr;
    StaticData* _staticData = nullptr;
};

}  // namespace game
