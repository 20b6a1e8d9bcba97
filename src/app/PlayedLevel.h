#pragma once

#include <optional>

#include "ecs/Entity.h"

namespace ecs {
class World;
}

namespace game {
class EnemyActor;
class Player;
class UI;
struct RuntimeData;
struct SceneData;
struct StaticData;
}  // namespace game

namespace app {

/// The level the current app is playing, as its level driver publishes it in the service registry.
/// Valid until the next frame.
struct PlayedLevel {
    ecs::World* world = nullptr;
    game::RuntimeData* runtime = nullptr;
    game::SceneData* scene = nullptr;
    game::StaticData* settings = nullptr;

    /// Nothing outside a level: in the boot scene and while one level gives way to the next.
    static std::optional<PlayedLevel> Find();
    /// The fighter, or null once it is gone.
    game::Player* Fighter() const;
    /// The fighter's entity; the empty handle without a fighter.
    ecs::Entity FighterEntity() const;
    /// The enemy being fought, or null.
    game::EnemyActor* CurrentEnemy() const;
    /// The UI object, or null.
    static game::UI* Ui();
};

}  // namespace app
