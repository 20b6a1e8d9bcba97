#pragma once

namespace engine {
class FieldBinder;
}

namespace game {

/// Ask for a camera shake; neither field is read.
struct ShakeEvent {
    float time;
    float stress;
    static void Fields(engine::FieldBinder& b);
};

/// A running camera shake: seconds left and the noise amplitude while it lasts.
struct ShakeFlag {
    float time;
    float trauma;
    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
