/*
 * Sets up the engine's app with the game's types and scenes, opens the boot scene, and puts the
 * state of play into words.
 */
#include "app/GameRunner.h"

#include "engine/core/Format.h"
#include "engine/core/Registry.h"
#include "engine/data/DataDirectory.h"
#include "game/GameTypes.h"
#include "records/Levels.h"
#include "records/RuntimeData.h"

namespace app {

GameRunner::GameRunner(const std::function<void()>& beforeBoot) : app_(std::make_unique<engine::App>()) {
    if (beforeBoot) beforeBoot();
    game::RegisterGameTypes();
    game::Levels levels = game::Levels::Load(engine::DataDirectory() + "/levels.json");
    std::vector<std::string> build{"Boot"};
    // Boot sits at index 0 of the build list, so the first level scene is at 1.
    build.insert(build.end(), levels.Scenes.begin(), levels.Scenes.end());
    app_->Scenes().SetBuildList(build);
    app_->Scenes().LoadNow("Boot");
}

std::string GameRunner::Describe() {
    static const char* kStates[] = {"None", "Before", "PreStart", "Playing", "Win", "Lose"};
    auto* runtime = engine::Registry::Get<game::RuntimeData>();
    std::string scene = app_->Scenes().ActiveScene().Name();
    if (!runtime || scene == "Boot") return scene;
    // kStates is indexed by the value of GameState, so the two must keep the same order.
    int state = static_cast<int>(runtime->GameState);
    return engine::Format("{0} ({1}, level {2})", scene, state >= 0 && state < 6 ? kStates[state] : "?",
                          runtime->Level + 1);
}

}  // namespace app
