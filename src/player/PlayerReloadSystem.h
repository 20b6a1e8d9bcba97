#pragma once

#include "ecs/Systems.h"

namespace game {

/// The fighter's reload after a hand-over and its gauge.
class PlayerReloadSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
