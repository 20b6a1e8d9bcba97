#pragma once

#include "ecs/Systems.h"

namespace game {

/// Chooses and drops the attack point the aim lines up with.
class PlayerSetPointSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
