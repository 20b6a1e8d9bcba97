#pragma once

#include "ecs/Systems.h"

namespace game {

/// What a strike does to the point and the enemy.
class HitEnemySystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
