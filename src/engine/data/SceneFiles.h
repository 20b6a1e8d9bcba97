#pragma once

#include <string>

#include "engine/core/Scene.h"

namespace engine {

/// Scenes from data/scenes/<name>.json (the format is described in NodeTree.h).
class SceneFiles {
  public:
    /// The path of the scene file `name` (a plain name).
    static std::string Path(const std::string& name);
    /// Builds the scene file `name` into `scene` (not yet live): every node, behaviour and field, references
    /// resolved. A bad file throws DataError naming the file, the JSON pointer and what was expected.
    static void Load(const std::string& name, Scene& scene);
    /// A scene source for SceneManager::AddSource: loads a scene whose file exists, declines others.
    static SceneSource Source();
};

}  // namespace engine
