#pragma once

#include "ecs/Registry.h"

namespace engine {

/// The app-wide service registry (one shared object per type): `Registry::Set(&x)` replaces and returns,
/// `Registry::Get<T>()` never creates, `Registry::Reset()` for tests.
using Registry = ecs::Registry;

}  // namespace engine
