#pragma once

#include "ecs/Systems.h"

namespace game {

/// Hands the fight over to the next enemy, or raises the win.
class NextEnemySystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
