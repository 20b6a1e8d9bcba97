#pragma once

#include <string>

#include "ecs/Entity.h"
#include "engine/math/Types.h"

namespace ecs {
class World;
}

namespace game {

class Helpers {
  public:
    /// The same vector with its y replaced.
    static engine::Vec3 SetY(engine::Vec3 v, float y) { return {v.x, y, v.z}; }
    /// Reloads the active scene by its index in the build list.
    static void RestartLevel();
    /// The running level's world, as published in the registry. Throws SceneError naming `who` when
    /// no level runs (none was published, or it has gone).
    static ecs::World& LevelWorld(const std::string& who);
    /// For a behaviour that owns an entity: creates it in the level world when the handle is still
    /// empty, and returns the world it lives in. Throws SceneError naming `who` when there is none.
    static ecs::World& OwnEntity(ecs::Entity& entity, const std::string& who);
};

}  // namespace game
