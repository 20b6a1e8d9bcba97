#pragma once

#include "ecs/Systems.h"

namespace game {

/// An enemy's death.
class EnemyDeadSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
