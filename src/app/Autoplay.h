#pragma once

#include "engine/math/Types.h"

namespace app {

/// The autoplay bot: a scripted finger. It taps through the menus, then steers around the enemy with
/// long sweeps, lifts the finger between them and whenever the aim holds a point to launch attacks,
/// and taps through combo windows.
class Autoplay {
  public:
    /// Sets the pointer for the coming frame; `frame` counts from 0.
    void Drive(long frame);

  private:
    engine::Vec2 centre_{360, 640};
};

}  // namespace app
