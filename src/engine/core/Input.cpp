/*
 * Turns the raw pointer state into values that hold steady for a whole frame.
 */
#include "engine/core/Input.h"

namespace engine {

void Input::BeginFrame() {
    // Both edges compare against the previous frame's held_, so it is updated after them.
    pressed_ = rawDown_ && !held_;
    released_ = !rawDown_ && held_;
    held_ = rawDown_;
    position_ = rawPosition_;
}

void Input::Reset() {
    rawDown_ = held_ = pressed_ = released_ = false;
    rawPosition_ = position_ = Vec2(0);
}

}  // namespace engine
