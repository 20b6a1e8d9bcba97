#pragma once

#include "ecs/Systems.h"

namespace game {

/// A tap during an open combo.
class PlayerComboAttackSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
