#pragma once

#include "ecs/Systems.h"

namespace game {

/// The dash to the chosen point.
class PlayerMoveToTargetAttackSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
