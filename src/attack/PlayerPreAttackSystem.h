#pragma once

#include "ecs/Systems.h"

namespace game {

/// The wind-up before the dash.
class PlayerPreAttackSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
