#pragma once

#include "ecs/Systems.h"

namespace game {

/// The smoothed steering that drives the animation.
class PlayerDirectionSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
