#pragma once

#include "engine/math/Types.h"

namespace engine {

/// The rotation whose +z points along `forward` and whose +y is as close to `up` as it can be.
/// A zero `forward` gives the identity; `forward` parallel to `up` picks another up.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

}  // namespace engine
