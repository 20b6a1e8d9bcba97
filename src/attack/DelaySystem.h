#pragma once

#include "ecs/Systems.h"

namespace game {

/// A generic countdown.
class DelaySystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
