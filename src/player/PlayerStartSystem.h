#pragma once

#include "ecs/Systems.h"

namespace game {

/// The end of the intro asks for the orbit.
class PlayerStartSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
