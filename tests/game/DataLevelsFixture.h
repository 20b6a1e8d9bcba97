/*
 * Runs tests on the shipped data: set-up points the preferences at a scratch directory, registers
 * the game's types and builds the scene list from levels.json, and tests then load scenes and step
 * frames by hand.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/data/DataDirectory.h"
#include "game/Game.h"
#include "game/GameTypes.h"
#include "records/Levels.h"

namespace fixture {

// The shipped data: the boot scene, the level scenes and the prefabs they use, as the game runs them.
struct DataLevelsTest : ::testing::Test {
    // The process id keeps test processes that run side by side out of each other's stored
    // progress.
    std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("skyblade-data-" + std::to_string(::getpid()));
    std::unique_ptr<engine::App> app = std::make_unique<engine::App>();  // first: it resets the log sink
    engine::LogCapture log;

    void SetUp() override {
        engine::Prefs::SetDirectory(prefs.string());
        game::RegisterGameTypes();
        auto levels = game::Levels::Load(engine::DataDirectory() + "/levels.json");
        std::vector<std::string> build{"Boot"};
        build.insert(build.end(), levels.Scenes.begin(), levels.Scenes.end());
        app->Scenes().SetBuildList(build);
    }
    void TearDown() override {
        // The app goes first, so it is no longer running when its preferences are deleted.
        app.reset();
        std::filesystem::remove_all(prefs);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(1.0f / 60.0f);
    }
    // Null when the active scene holds no driver.
    game::Game* LevelDriver() {
        auto found = app->Scenes().ActiveScene().FindAll<game::Game>();
        return found.empty() ? nullptr : found.front();
    }
};

}  // namespace fixture
