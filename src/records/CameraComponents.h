#pragma once

namespace game {

/// Ask for a camera shake; neither field is read.
struct ShakeEvent {
    float time;
    float stress;
};

/// A running camera shake: seconds left and the noise amplitude while it lasts.
struct ShakeFlag {
    float time;
    float trauma;
};

}  // namespace game
