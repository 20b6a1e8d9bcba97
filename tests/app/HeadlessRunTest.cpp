/*
 * Plays the shipped levels headless and checks how they end. Some tests go through the captured
 * runner and read its printed lines: "level " for a result, "state at frame " and "frame " for the
 * trace. Others hold a HeadlessRun themselves, because they look at the live world or listen to
 * sounds, which the text does not show. Saves go to temporary folders, so progress stored by one
 * test cannot choose the levels of another.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Headless.h"
#include "app/HeadlessCapture.h"
#include "app/HeadlessRun.h"
#include "app/PlayedLevel.h"
#include "ecs/World.h"
#include "engine/core/Audio.h"
#include "engine/core/Node.h"
#include "engine/data/DataDirectory.h"
#include "engine/data/Json.h"
#include "records/Components.h"
#include "records/Levels.h"
#include "records/RuntimeData.h"
#include "screens/Screens.h"
#include "screens/UI.h"
#include "support/TempFolder.h"

namespace {

using Args = std::vector<std::string>;

using fixture::Headless;
using fixture::Ran;
using fixture::ReadFile;
using fixture::ShippedLevels;

// Every shipped level played through by the bot, twice: the slowest test here. The sanitizer build,
// some twenty times slower, plays them once; the second seed walks the same code again.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kSeeds[] = {"1"};
#else
constexpr const char* kSeeds[] = {"1", "2"};
#endif

// The save folder is made inside the loop, so the second seed also starts at level 1 instead of
// going on from the progress stored by the first.
TEST(HeadlessRunTest, TheBotWinsEveryShippedLevelFromAFreshSave) {
    const std::vector<std::string> scenes = ShippedLevels();
    for (const char* seed : kSeeds) {
        SCOPED_TRACE(std::string("seed ") + seed);
        fixture::TempFolder save("bot-save");
        const Ran ran = Headless({"--save", save.Path(), "--seed", seed});
        ASSERT_EQ(ran.status, 0) << ran.err;
        const std::vector<std::string> levels = ran.Lines("level ");
        // Stops the test on a wrong count, since the loop below indexes `levels` by the scenes'
        // positions.
        ASSERT_EQ(levels.size(), scenes.size()) << ran.out;
        for (size_t i = 0; i < scenes.size(); ++i) {
            const std::string start = "level " + std::to_string(i + 1) + " (" + scenes[i] + "): won in ";
            EXPECT_TRUE(levels[i].starts_with(start)) << levels[i];
            // A result line mentions deaths when there were some, as in ", 1 death", so a win
            // without the word was won at the first try.
            EXPECT_EQ(levels[i].find("death"), std::string::npos) << levels[i];
        }
        EXPECT_EQ(ran.Lines(std::to_string(scenes.size()) +
                            " levels played: " + std::to_string(scenes.size()) + " won, 0 lost;")
                      .size(),
                  1u)
            << ran.out;
    }
}

// The run is driven here and not through Headless so that `run` is still alive after Finish, when
// the level, its world and its screens are looked up.
TEST(HeadlessRunTest, AnIdleFighterInTheFirstLevelIsStruckDownAndTheLossScreenShows) {
    fixture::TempFolder save("idle-save");
    std::ostringstream out;
    app::HeadlessOptions options;
    options.finger = app::Finger::Idle;
    options.save = save.Path();
    app::HeadlessRun run(options, out);
    run.Finish();

    const std::optional<app::PlayedLevel> level = app::PlayedLevel::Find();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->runtime->GameState, game::GameState::Lose);
    EXPECT_TRUE(level->world->Has<game::DeadFlag>(level->FighterEntity()));
    game::UI* ui = app::PlayedLevel::Ui();
    ASSERT_TRUE(ui);
    EXPECT_TRUE(ui->LoseScreen->node().ActiveInHierarchy());
    EXPECT_FALSE(ui->WinScreen->node().ActiveInHierarchy());

    const std::string text = out.str();
    EXPECT_NE(text.find("level 1 (" + ShippedLevels()[0] + "): lost after "), std::string::npos) << text;
    // The newline belongs to the check: it ties the count to the end of the result line and rules
    // out the plural "deaths".
    EXPECT_NE(text.find(", 1 death\n"), std::string::npos) << text;
    EXPECT_NE(text.find("1 level played: 0 won, 1 lost;"), std::string::npos) << text;
}

TEST(HeadlessRunTest, EveryBlowOfTheFirstLevelIsForewarnedWithTheWindUpSound) {
    fixture::TempFolder save("warned-save");
    std::ostringstream out;
    app::HeadlessOptions options;
    options.levels = 1;
    options.save = save.Path();
    app::HeadlessRun run(options, out);
    int windUps = 0, blows = 0;
    // Both counters are captured by reference and each comparison adds 0 or 1, so other cues leave
    // them alone.
    engine::Audio::SetPlayer([&](std::string_view cue) {
        windUps += cue == "windup";
        blows += cue == "blow";
    });
    run.Finish();
    ASSERT_NE(out.str().find("level 1 (" + ShippedLevels()[0] + "): won"), std::string::npos) << out.str();
    // Without a blow the comparison below would hold as 0 >= 0 and prove nothing.
    EXPECT_GT(blows, 0);
    // More wind-ups than blows is allowed, as a wind-up need not end in a blow.
    EXPECT_GE(windUps, blows) << "a wind-up sound before every blow";
}

TEST(HeadlessRunTest, PastTheEndOfTheListTheStoredLevelWrapsBeyondTheSkippedLevels) {
    // The shipped data with a list of its own: two levels, the first skipped once the list is played
    // through, so that every level past the end plays the second.
    fixture::TempFolder data("wrap-data");
    // levels.json is left out of the links because it is written next: opening a link to it for
    // writing would overwrite the shipped list.
    for (const auto& entry : std::filesystem::directory_iterator(engine::DataDirectory()))
        if (entry.path().filename() != "levels.json")
            std::filesystem::create_symlink(entry.path(), data.FileOf(entry.path().filename().string()));
    const std::vector<std::string> scenes = ShippedLevels();
    // The pieces join into {"Scenes": ["first", "second"], "SkipLevels": 1}, with the shipped
    // names in place. The stream is a temporary, so the file is flushed and closed at the end of
    // this statement, before the run reads it.
    std::ofstream(data.FileOf("levels.json"))
        << R"({"Scenes": [")" << scenes[0] << R"(", ")" << scenes[1] << R"("], "SkipLevels": 1})";

    fixture::TempFolder save("wrap-save");
    const Ran ran = Headless({"--data", data.Path(), "--save", save.Path(), "--levels", "3"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const std::vector<std::string> levels = ran.Lines("level ");
    ASSERT_EQ(levels.size(), 3u) << ran.out;
    EXPECT_TRUE(levels[0].starts_with("level 1 (" + scenes[0] + "): won")) << levels[0];
    EXPECT_TRUE(levels[1].starts_with("level 2 (" + scenes[1] + "): won")) << levels[1];
    // The number printed goes on counting to 3 while the scene is the second one again: the list
    // has run out and its first entry is skipped.
    EXPECT_TRUE(levels[2].starts_with("level 3 (" + scenes[1] + "): won")) << levels[2];
    // Each win is stored at once: three wins from a fresh save.
    const nlohmann::json stored = nlohmann::json::parse(ReadFile(save.FileOf("prefs.json")));
    EXPECT_EQ(stored["CurrentLevel"], 3);
}

TEST(HeadlessRunTest, TheTraceFollowsTheLevelThroughItsStatesAndTheFighterAlongItsOrbit) {
    fixture::TempFolder folder("states");
    const Ran run = Headless({"--save", folder.Path(), "--frames", "600", "--trace"});
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<std::string> states;
    for (const std::string& line : run.Lines("state at frame "))
        states.push_back(line.substr(line.rfind(' ') + 1));
    // The copy is capped at the number of states seen, so a run that stops early fails the
    // comparison below instead of reading past the end of the vector.
    const std::vector<std::string> start(states.begin(), states.begin() + std::min<size_t>(states.size(), 4));
    EXPECT_EQ(start, (std::vector<std::string>{"Boot", "Before", "PreStart", "Playing"}));

    std::set<std::string> orbits;
    // Trace lines without an orbit angle are passed over, such as those from before the fighter
    // takes its orbit. The set keeps distinct endings only, so a fighter standing still cannot
    // reach the count by repeating one line.
    for (const std::string& line : run.Lines("frame "))
        if (size_t at = line.find(", orbit angle "); at != std::string::npos) orbits.insert(line.substr(at));
    EXPECT_GT(orbits.size(), 2u) << "the fighter moves along its orbit";
}

}  // namespace
