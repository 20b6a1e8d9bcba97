#pragma once

#include "ecs/Systems.h"

namespace game {

/// The flight back to where the attack began.
class PlayerMoveToPreAttackPointSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
