#pragma once

#include "ecs/Systems.h"

namespace game {

/// Consumes the current-enemy update event.
class UpdateCurrentEnemySystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
