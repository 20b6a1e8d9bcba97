#pragma once

#include <stdexcept>

namespace ecs {

/// A mistake found while worlds run: a component for an entity that is not alive, a new entity in a
/// destroyed world, a system field that no shared object fills. A system list's run ends on one and
/// the next run starts over; the engine raises this same type as its scene error.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace ecs
