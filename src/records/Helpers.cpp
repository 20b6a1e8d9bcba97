/*
 * Reloads the active scene, and gives callers the level's world or a SceneError instead of a null.
 */
#include "records/Helpers.h"

#include "ecs/World.h"
#include "engine/core/App.h"
#include "engine/core/Registry.h"

namespace game {

void Helpers::RestartLevel() {
    auto& scenes = engine::App::Current().Scenes();
    scenes.LoadScene(scenes.ActiveScene().BuildIndex());
}

}  // namespace game

namespace game {

ecs::World& Helpers::LevelWorld(const std::string& who) {
    ecs::World* world = engine::Registry::Get<ecs::World>();
    if (!world || world->IsDestroyed()) throw engine::SceneError(who + " finds no level world");
    return *world;
}

ecs::World& Helpers::OwnEntity(ecs::Entity& entity, const std::string& who) {
    // Only an empty handle gets a new entity, so repeated calls keep the first one.
    if (entity.IsEmpty()) entity = LevelWorld(who).NewEntity();
    ecs::World* world = entity.GetWorld();
    // A handle can be filled and still have no world left to return.
    if (!world) throw engine::SceneError(who + ": the world of its entity has gone");
    return *world;
}

}  // namespace game
