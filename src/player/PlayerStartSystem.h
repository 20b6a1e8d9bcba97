#pragma once

#include "ecs/Systems.h"
#include "records/Components.h"

namespace game {

/// The end of the intro: the fighter takes up its orbit.
class PlayerStartSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PlayerRef, StartGameEvent>>* _filter = nullptr;
};

}  // namespace game
