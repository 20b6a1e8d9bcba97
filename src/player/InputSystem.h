#pragma once

#include "ecs/Systems.h"

namespace game {

/// The joystick and taps: the start tap, the switch to play, combo taps; publishes the joystick.
class InputSystem final : public ecs::ISystem {
  public:
    void Run() override;
};

}  // namespace game
