#pragma once

#include "ecs/Systems.h"

namespace game {

/// The enemy's reload, turn, wind-up and strike.
class EnemyAttackSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
