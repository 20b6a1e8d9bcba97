#pragma once

#include "ecs/Systems.h"

namespace game {

/// Colours the spheres of the chosen point and the others.
class PointsColorSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
