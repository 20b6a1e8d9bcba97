#include "app/GameRunner.h"

#include <cstdio>

#include "ecs/World.h"

#include "engine/core/Format.h"
#include "engine/core/Registry.h"
#include "engine/data/DataDirectory.h"
#include "game/GameTypes.h"
#include "player/Player.h"
#include "records/Components.h"
#include "records/Levels.h"
#include "records/RuntimeData.h"

namespace app {

GameRunner::GameRunner(const std::function<void()>& beforeBoot) : app_(std::make_unique<engine::App>()) {
    if (beforeBoot) beforeBoot();
    game::RegisterGameTypes();
    game::Levels levels = game::Levels::Load(engine::DataDirectory() + "/levels.json");
    std::vector<std::string> build{"Boot"};
    build.insert(build.end(), levels.Scenes.begin(), levels.Scenes.end());
    app_->Scenes().SetBuildList(build);
    app_->Scenes().LoadNow("Boot");
}

std::string GameRunner::Describe() {
    static const char* kStates[] = {"None", "Before", "PreStart", "Playing", "Win", "Lose"};
    auto* runtime = engine::Registry::Get<game::RuntimeData>();
    std::string scene = app_->Scenes().ActiveScene().Name();
    if (!runtime || scene == "Boot") return scene;
    int state = static_cast<int>(runtime->GameState);
    return engine::Format("{0} ({1}, level {2}), strikes {3}", scene,
                          state >= 0 && state < 6 ? kStates[state] : "?", runtime->Level + 1, strikes_);
}

void GameRunner::Frame(float dt) {
    app_->Frame(dt);
    CountStrikes();
}

void GameRunner::CountStrikes() {
    // A strike sends the fighter back: each flight back counts once it is under way, after any combo window.
    auto* runtime = engine::Registry::Get<game::RuntimeData>();
    game::Player* player = runtime ? runtime->Player.Get() : nullptr;
    ecs::World* world = player ? player->Entity.GetWorld() : nullptr;
    const bool back = world && world->Has<game::MoveToPreAttackPointFlag>(player->Entity) &&
                      !world->Has<game::AttackEvent>(player->Entity);
    if (back && !flyingBack_) ++strikes_;
    flyingBack_ = back;
}

std::string GameRunner::DescribeFighter() {
    auto* runtime = engine::Registry::Get<game::RuntimeData>();
    game::Player* player = runtime ? runtime->Player.Get() : nullptr;
    ecs::World* world = player ? player->Entity.GetWorld() : nullptr;
    if (!world || !world->Has<game::PolarCoordinates>(player->Entity)) return "";
    const auto& orbit = world->Get<game::PolarCoordinates>(player->Entity);
    char text[64];
    std::snprintf(text, sizeof text, "fighter at angle %.1f, height %.2f", static_cast<double>(orbit.Angle),
                  static_cast<double>(orbit.Y));
    return text;
}

}  // namespace app
