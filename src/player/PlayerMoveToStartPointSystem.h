#pragma once

#include "ecs/Systems.h"

namespace game {

/// The flight to the current enemy's start point.
class PlayerMoveToStartPointSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
