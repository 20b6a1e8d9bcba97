#pragma once

#include "ecs/Systems.h"
#include "records/PlayerComponents.h"
#include "records/SceneData.h"
#include "records/StaticData.h"

namespace game {

/// The strike when the dash arrives (once any combo window has closed): the damage goes to the enemy.
class PlayerAttackSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filterPlayer, _staticData, _sceneData); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, TransformRef, SetPointFlag, AttackEvent>, ecs::Exc<Wait>>* _filterPlayer =
        nullptr;
    StaticData* _staticData = nullptr;
    SceneData* _sceneData = nullptr;
};

}  // namespace game
