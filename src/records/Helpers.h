#pragma once

#include "engine/math/Types.h"

namespace game {

class Helpers {
  public:
    /// The same vector with its y replaced.
    static engine::Vec3 SetY(engine::Vec3 v, float y) { return {v.x, y, v.z}; }
    /// Reloads the active scene by its index in the build list.
    static void RestartLevel();
};

}  // namespace game
