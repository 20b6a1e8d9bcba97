#pragma once

#include <string>

#include "engine/core/Node.h"

namespace engine {

/// Prefabs: node trees in data/prefabs/<name>.json (the format is described in NodeTree.h).
class Prefabs {
  public:
    /// A new instance of prefab `name` under `parent` (null: a root of the active scene). The whole tree
    /// is built and its fields set before any of it wakes; then, in a live scene, every Awake runs.
    /// A bad or missing file throws DataError and leaves nothing behind.
    static Node& Instantiate(const std::string& name, Node* parent = nullptr);
};

}  // namespace engine
