#pragma once

#include <SDL.h>

#include "engine/math/Types.h"

namespace render {

/// Turns SDL mouse and touch events into the engine's primary pointer: the left mouse button, or the
/// first finger down while no other is, in screen pixels with y up from the bottom.
class PointerInput {
  public:
    /// Applies `event` to engine::Input when it moves the pointer; `windowSize` is the window in SDL's
    /// coordinates, `pixelSize` its drawable size (they differ on high-density screens).
    void Handle(const SDL_Event& event, engine::Vec2 windowSize, engine::Vec2 pixelSize);

  private:
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    bool mouseDown_ = false;
};

}  // namespace render
