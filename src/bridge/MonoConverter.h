#pragma once

#include <vector>

#include "ecs/World.h"
#include "engine/data/RecordTypes.h"

namespace game {

/// The static half of the scene entity bridge: holds the world of the current level, which the level
/// driver hands over at every level start, and adds listed component values to entities.
class MonoConverter {
  public:
    /// Stores `world` as the current level's world, replacing the last one. It is never cleared; a
    /// world that has since been destroyed or freed counts as none.
    static void Init(ecs::World& world);
    /// True when a level's world is stored and still there, not destroyed.
    static bool HasWorld();
    /// The stored world; null before the first level and once that world is destroyed or freed.
    static ecs::World* GetWorld();
    /// Adds every value of `components` to `entity` in list order: add-or-get of its type, overwritten
    /// whole, so a type listed twice ends with its later entry. An empty entry is a scene error, found
    /// before anything is added.
    static void Execute(ecs::Entity entity, const std::vector<engine::RecordValue>& components);

  private:
    static inline ecs::WorldRef world_;
};

}  // namespace game
