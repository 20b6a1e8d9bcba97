#pragma once

#include "ecs/Systems.h"
#include "records/GameFlow.h"

namespace game {

/// The last enemy's death becomes the state Win, on the event's own entity.
class WinSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<WinEvent>>* _filter = nullptr;
};

}  // namespace game
