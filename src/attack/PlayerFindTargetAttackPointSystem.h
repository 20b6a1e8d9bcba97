#pragma once

#include "ecs/Systems.h"

namespace game {

/// Launches an attack at the chosen point when the finger is up.
class PlayerFindTargetAttackPointSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
