#pragma once

#include "ecs/Systems.h"

namespace game {

/// The pause after a dash, holding the enemy still.
class PlayerWaitSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
