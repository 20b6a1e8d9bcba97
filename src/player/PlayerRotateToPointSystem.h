#pragma once

#include "ecs/Systems.h"

namespace game {

/// The model aims at the chosen point during a dash and relaxes after.
class PlayerRotateToPointSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
