#pragma once

#include <SDL.h>

#include <deque>

#include "engine/math/Types.h"

namespace render {

/// Turns SDL mouse and touch events into the engine's primary pointer: the left mouse button, or the
/// first finger down while no other is, in screen pixels with y up from the bottom. The game looks at
/// the pointer once a frame, so at most one press or release reaches it a frame: a quick tap, or a
/// release and the next press, within one batch of events still arrive one after the other.
class PointerInput {
  public:
    /// Call before each batch of events (one a frame): the next press or release held back from an
    /// earlier batch is applied now.
    void BeginPoll();
    /// Applies `event` to engine::Input when it moves the pointer; `windowSize` is the window in SDL's
    /// coordinates, `pixelSize` its drawable size (they differ on high-density screens).
    void Handle(const SDL_Event& event, engine::Vec2 windowSize, engine::Vec2 pixelSize);

  private:
    struct Change {
        bool down;
        engine::Vec2 at;
    };
    void Press(bool down, engine::Vec2 at);
    void Move(engine::Vec2 at);

    bool changedThisPoll_ = false;
    std::deque<Change> held_;  // presses and releases for the coming frames
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    bool mouseDown_ = false;
};

}  // namespace render
