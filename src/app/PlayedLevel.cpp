/*
 * Collects the world and the level's three data records from the engine registry into one value.
 * Find hands it out only when all four are present and the world is not destroyed, so the
 * accessors use runtime without checking it again.
 */
#include "app/PlayedLevel.h"

#include "actors/Player.h"
#include "ecs/World.h"
#include "engine/core/Registry.h"
#include "records/RuntimeData.h"
#include "records/SceneData.h"
#include "records/StaticData.h"
#include "screens/UI.h"

namespace app {

std::optional<PlayedLevel> PlayedLevel::Find() {
    PlayedLevel level{engine::Registry::Get<ecs::World>(), engine::Registry::Get<game::RuntimeData>(),
                      engine::Registry::Get<game::SceneData>(), engine::Registry::Get<game::StaticData>()};
    // A level driver takes its scene references out of the registry when its scene goes.
    if (!level.world || level.world->IsDestroyed() || !level.runtime || !level.scene || !level.settings)
        return std::nullopt;
    return level;
}

game::Player* PlayedLevel::Fighter() const {
    return runtime->Player.Get();
}

ecs::Entity PlayedLevel::FighterEntity() const {
    game::Player* fighter = Fighter();
    // A fighter whose entity belongs to a different world counts as no fighter, so callers can use
    // the handle with this level's world.
    return fighter && fighter->Entity.GetWorld() == world ? fighter->Entity : ecs::Entity{};
}

game::EnemyActor* PlayedLevel::CurrentEnemy() const {
    return runtime->CurrentEnemy.Get();
}

game::UI* PlayedLevel::Ui() {
    return game::UI::Alive();
}

}  // namespace app
