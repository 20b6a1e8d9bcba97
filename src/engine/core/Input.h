#pragma once

#include "engine/math/Types.h"

namespace engine {

/// The primary pointer (a finger or the mouse), in screen pixels with y up from the bottom.
/// A backend or a test script sets the raw state; the app turns it into per-frame edges.
class Input {
  public:
    /// The raw pointer state, applied at the start of the next frame.
    static void SetPointer(bool down, Vec2 position) {
        rawDown_ = down;
        rawPosition_ = position;
    }
    static void SetPointerPosition(Vec2 position) { rawPosition_ = position; }

    /// Went down this frame.
    static bool PointerPressed() { return pressed_; }
    /// Is down.
    static bool PointerHeld() { return held_; }
    /// Went up this frame.
    static bool PointerReleased() { return released_; }
    static Vec2 PointerPosition() { return position_; }

    static void BeginFrame();
    static void Reset();

  private:
    static inline bool rawDown_ = false, held_ = false, pressed_ = false, released_ = false;
    static inline Vec2 rawPosition_{0}, position_{0};
};

}  // namespace engine
