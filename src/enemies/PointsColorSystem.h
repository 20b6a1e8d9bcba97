#pragma once

#include "ecs/Systems.h"
#include "records/Components.h"

namespace game {

/// Colours the spheres of the chosen point and the others, each renderer through its own material.
class PointsColorSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter); }
    void Run() override;

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PointRef>>* _filter = nullptr;
};

}  // namespace game
