#pragma once

#include "ecs/Systems.h"

namespace game {

/// Publishes the fighter's position once a frame.
class PlayerPositionSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
