#pragma once

#include "ecs/Systems.h"

namespace game {

/// Camera shakes through the noise gain of the level camera.
class ShakeSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
