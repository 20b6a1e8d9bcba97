#pragma once

#include "ecs/Systems.h"

namespace game {

/// Feeds the fighter's animation controller.
class PlayerAnimatorSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
