#pragma once

#include "ecs/Systems.h"
#include "records/PlayerComponents.h"
#include "records/StaticData.h"

namespace game {

/// The wind-up before the dash: the fighter holds still while its start-attack animation plays.
class PlayerPreAttackSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _staticData); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, TransformRef, MoveFlag, PreAttackDelay>>* _filter = nullptr;
    StaticData* _staticData = nullptr;
};

}  // namespace game
