#pragma once

#include "ecs/Systems.h"

namespace game {

/// The hover bob of the visible model.
class PlayerFlySinSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
