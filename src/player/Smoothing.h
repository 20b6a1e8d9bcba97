#pragma once

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

/// The share of the way to its goal that a value following at `rate` per second covers this frame:
/// rate × frame time, clamped to [0, 1], so a long frame lands on the goal instead of overshooting it.
inline float SmoothFraction(float rate) {
    return std::clamp(rate * engine::Time::DeltaTime(), 0.0f, 1.0f);
}

}  // namespace game
