#pragma once

#include "ecs/Systems.h"

namespace game {

/// Takes up the orbit around the current enemy.
class PlayerAddPolarSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
