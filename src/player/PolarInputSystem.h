#pragma once

#include "ecs/Systems.h"

namespace game {

/// The joystick becomes the fighter's steering while a finger is down; it dies away after.
class PolarInputSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
