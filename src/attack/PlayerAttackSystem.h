#pragma once

#include "ecs/Systems.h"

namespace game {

/// The strike when the dash arrives.
class PlayerAttackSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
