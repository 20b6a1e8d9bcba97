#pragma once

#include "ecs/Systems.h"

namespace game {

/// The aim line to the chosen point.
class PlayerAimRenderSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
