#pragma once

#include "ecs/Systems.h"
#include "records/EnemyComponents.h"

namespace game {

/// A generic countdown: `Delay` goes once its time has fallen below zero.
class DelaySystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<Delay>>* _filter = nullptr;
};

}  // namespace game
