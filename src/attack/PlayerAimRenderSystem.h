#pragma once

#include "ecs/Systems.h"
#include "records/PlayerComponents.h"

namespace game {

/// The aim line from the fighter's aim node to the chosen point.
class PlayerAimRenderSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef>>* _filter = nullptr;
};

}  // namespace game
