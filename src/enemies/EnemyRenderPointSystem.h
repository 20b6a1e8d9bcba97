#pragma once

#include "ecs/Systems.h"

namespace game {

/// Shows the markers of the points that can be attacked.
class EnemyRenderPointSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
