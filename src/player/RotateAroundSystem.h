#pragma once

#include "ecs/Systems.h"

namespace game {

/// Moves the fighter along its orbit and turns it towards the enemy.
class RotateAroundSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
