#pragma once

#include "ecs/Systems.h"
#include "records/GameFlow.h"

namespace game {

/// Consumes the current-enemy update event; nothing raises it today.
class UpdateCurrentEnemySystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<UpdateCurrentEnemyEvent>>* _filter = nullptr;
};

}  // namespace game
