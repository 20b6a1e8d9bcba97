#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace game {

/// The level scenes in level order, and how many leading ones are left out once the list has been
/// played through.
struct Levels {
    std::vector<std::string> Scenes;
    int SkipLevels = 0;

    /// The scene name at `index`; throws SceneError outside the list.
    const std::string& operator[](int index) const { return engine::At(Scenes, index); }

    /// Reads a level list; at least one scene, plain names of scene files in the data folder,
    /// 0 <= SkipLevels < scene count.
    static Levels FromJson(const engine::JsonView& json);
    static Levels Load(const std::string& path);

    /// The scene index that a stored level number plays: past the end of the list it wraps around
    /// the whole list, then around the part after the skipped levels. A negative level plays scene 0.
    int SceneIndexFor(int level) const;

    /// Loads the level scene for the stored progress, in place of every open scene.
    static void LoadCurrent();
    /// Reloads the active scene by its name.
    static void RestartLevel();
};

}  // namespace game
