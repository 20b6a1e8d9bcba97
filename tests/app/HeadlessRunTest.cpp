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

std::vector<std::string> ShippedLevels() {
    return game::Levels::Load(engine::DataDirectory() + "/levels.json").Scenes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every shipped level played through by the bot, twice: the slowest test here. The sanitizer build,
// some twenty times slower, plays them once; the second seed walks the same code again.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kSeeds[] = {"1"};
#else
constexpr const char* kSeeds[] = {"1", "2"};
#endif

TEST(HeadlessRunTest, TheBotWinsEveryShippedLevelFromAFreshSave) {
    const std::vector<std::string> scenes = ShippedLevels();
    for (const char* seed : kSeeds) {
        SCOPED_TRACE(std::string("seed ") + seed);
        fixture::TempFolder save("bot-save");
        const Ran ran = Headless({"--save", save.Path(), "--seed", seed});
        ASSERT_EQ(ran.status, 0) << ran.err;
        const std::vector<std::string> levels = ran.Lines("level ");
        ASSERT_EQ(levels.size(), scenes.size()) << ran.out;
        for (size_t i = 0; i < scenes.size(); ++i) {
            const std::string start = "level " + std::to_string(i + 1) + " (" + scenes[i] + "): won in ";
            EXPECT_TRUE(levels[i].starts_with(start)) << levels[i];
            EXPECT_EQ(levels[i].find("death"), std::string::npos) << levels[i];
        }
        EXPECT_EQ(ran.Lines(std::to_string(scenes.size()) +
                            " levels played: " + std::to_string(scenes.size()) + " won, 0 lost;")
                      .size(),
                  1u)
            << ran.out;
    }
}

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
    engine::Audio::SetPlayer([&](std::string_view cue) {
        windUps += cue == "windup";
        blows += cue == "blow";
    });
    run.Finish();
    ASSERT_NE(out.str().find("level 1 (" + ShippedLevels()[0] + "): won"), std::string::npos) << out.str();
    EXPECT_GT(blows, 0);
    EXPECT_GE(windUps, blows) << "a wind-up sound before every blow";
}

TEST(HeadlessRunTest, PastTheEndOfTheListTheStoredLevelWrapsBeyondTheSkippedLevels) {
    // The shipped data with a list of its own: two levels, the first skipped once the list is played
    // through, so that every level past the end plays the second.
    fixture::TempFolder data("wrap-data");
    for (const auto& entry : std::filesystem::directory_iterator(engine::DataDirectory()))
        if (entry.path().filename() != "levels.json")
            std::filesystem::create_symlink(entry.path(), data.FileOf(entry.path().filename().string()));
    const std::vector<std::string> scenes = ShippedLevels();
    std::ofstream(data.FileOf("levels.json"))
        << R"({"Scenes": [")" << scenes[0] << R"(", ")" << scenes[1] << R"("], "SkipLevels": 1})";

    fixture::TempFolder save("wrap-save");
    const Ran ran = Headless({"--data", data.Path(), "--save", save.Path(), "--levels", "3"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const std::vector<std::string> levels = ran.Lines("level ");
    ASSERT_EQ(levels.size(), 3u) << ran.out;
    EXPECT_TRUE(levels[0].starts_with("level 1 (" + scenes[0] + "): won")) << levels[0];
    EXPECT_TRUE(levels[1].starts_with("level 2 (" + scenes[1] + "): won")) << levels[1];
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
    const std::vector<std::string> start(states.begin(), states.begin() + std::min<size_t>(states.size(), 4));
    EXPECT_EQ(start, (std::vector<std::string>{"Boot", "Before", "PreStart", "Playing"}));

    std::set<std::string> orbits;
    for (const std::string& line : run.Lines("frame "))
        if (size_t at = line.find(", orbit angle "); at != std::string::npos) orbits.insert(line.substr(at));
    EXPECT_GT(orbits.size(), 2u) << "the fighter moves along its orbit";
}

// The states the trace lines name, in order ("state at frame 5: Level01 PreStart" gives "PreStart").
std::vector<std::string> States(const Ran& ran) {
    std::vector<std::string> states;
    for (const std::string& line : ran.Lines("state at frame "))
        states.push_back(line.substr(line.rfind(' ') + 1));
    return states;
}

std::string Repro(const std::string& name) {
    return std::string(SKYBLADE_APP_REPRO_DIR) + "/" + name;
}

TEST(HeadlessRunTest, ADoubleTapThroughTheIntroLetsItEndAndTheFighterTakeItsOrbit) {
    // Down at frames 3-4 and 10-11 of level 1: the first tap starts the intro, the second asks for play
    // while the intro still runs, and the finger stays up from then on.
    const Ran ran = Headless({"--replay", Repro("intro-double-tap.jsonl"), "--trace"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const std::vector<std::string> states = States(ran);
    ASSERT_GE(states.size(), 4u) << ran.out;
    EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 4),
              (std::vector<std::string>{"Boot", "Before", "PreStart", "Playing"}));
    // The intro (1.5 s from frame 5) plays to its end and the fighter is on its orbit by frame 120; a
    // launch during the intro used to cut it short, and the fighter never took its orbit.
    const std::vector<std::string> trace = ran.Lines("frame ");
    ASSERT_GE(trace.size(), 2u) << ran.out;
    EXPECT_NE(trace[1].find(", orbit angle "), std::string::npos) << trace[1];
}

TEST(HeadlessRunTest, OneTapLeavesTheLevelWaitingInItsIntroWithTheEnemyStill) {
    // One tap at frame 5, then nothing for 25 s: the fighter cannot steer before the second tap, so the
    // enemy neither reloads nor strikes meanwhile.
    const Ran ran = Headless({"--replay", Repro("intro-one-tap.jsonl"), "--trace"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(States(ran), (std::vector<std::string>{"Boot", "Before", "PreStart"})) << ran.out;
    EXPECT_TRUE(ran.Lines("level ").empty()) << ran.out;
    const std::vector<std::string> summary = ran.Lines("0 levels played: 0 won, 0 lost;");
    ASSERT_EQ(summary.size(), 1u) << ran.out;
    EXPECT_NE(summary[0].find(", 0 deaths;"), std::string::npos) << summary[0];
}

TEST(HeadlessRunTest, RecordThenReplayGivesTheSameTrace) {
    fixture::TempFolder folder("replay");
    const std::string input = folder.FileOf("input.jsonl");
    const Ran recorded =
        Headless({"--save", folder.Path(), "--seed", "9", "--frames", "1500", "--trace", "--record", input});
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const Ran replayed = Headless({"--replay", input, "--trace"});
    ASSERT_EQ(replayed.status, 0) << replayed.err;

    const std::vector<std::string> trace = recorded.Lines("frame ");
    ASSERT_EQ(trace.size(), 1500u / 60);
    EXPECT_EQ(replayed.Lines("frame "), trace);
    EXPECT_EQ(replayed.Lines("level "), recorded.Lines("level "));
    std::set<std::string> worlds;
    for (const std::string& line : trace) worlds.insert(line.substr(line.rfind("world ")));
    EXPECT_GT(worlds.size(), trace.size() / 2) << "the world changes from one trace line to the next";
    // The input file: how the run began, then one line a frame.
    std::istringstream lines(ReadFile(input));
    std::string first;
    std::getline(lines, first);
    EXPECT_EQ(nlohmann::json::parse(first)["seed"], 9);
    EXPECT_EQ(std::count(std::istreambuf_iterator<char>(lines), {}, '\n'), 1500);
}

TEST(HeadlessRunTest, TheSameSeedGivesTheSameTraceAndAnotherSeedAnother) {
    fixture::TempFolder save("seed-save");
    auto trace = [&](const char* seed) {
        std::filesystem::remove(save.FileOf("prefs.json"));  // each run from a fresh save
        return Headless({"--save", save.Path(), "--seed", seed, "--frames", "900", "--trace"})
            .Lines("frame ");
    };
    const std::vector<std::string> first = trace("3");
    ASSERT_EQ(first.size(), 15u);
    EXPECT_EQ(trace("3"), first);
    EXPECT_NE(trace("4"), first);
}

// The world of a seeded bot run on level 1, hashed at a fixed frame. Any change of how the game plays
// changes it, so such a change updates this value on purpose instead of passing unseen. To take it
// again, from a build of the change:
//   skyblade-headless --save "$(mktemp -d)" --seed 7 --frames 300 --trace | grep '^frame 300:'
// and copy the 16 hex digits after "world ".
constexpr const char* kPinnedWorldHash = "110cdfa40e73b45c";

TEST(HeadlessRunTest, ASeededBotRunOnLevelOneReachesThePinnedWorld) {
    fixture::TempFolder save("pinned-save");
    const Ran run = Headless({"--save", save.Path(), "--seed", "7", "--frames", "300", "--trace"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> at = run.Lines("frame 300: ");
    ASSERT_EQ(at.size(), 1u) << run.out;
    EXPECT_TRUE(at[0].starts_with("frame 300: " + ShippedLevels().front() + " ")) << at[0];
    const size_t hash = at[0].find("world ");
    ASSERT_NE(hash, std::string::npos) << at[0];
    EXPECT_EQ(at[0].substr(hash + 6, 16), kPinnedWorldHash) << at[0];
}

TEST(HeadlessRunTest, ABadInputFileIsBadDataNamingTheLineAndWhatWasExpected) {
    const std::string head = R"({"seed": 1, "level": 0, "screen": [720, 1280]})";
    const std::string frame0 = R"({"frame": 0, "down": false, "x": 360, "y": 640, "joystick": [0, 0]})";
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"", ": expected a first line with the seed, level and screen"},
        {R"({"level": 0, "screen": [720, 1280]})", ":1: /seed: expected a value, but it is missing"},
        {R"({"seed": -1, "level": 0, "screen": [720, 1280]})", ":1: /seed: expected a whole number from 0"},
        {R"({"seed": 1, "level": 0, "screen": [720]})", ":1: /screen: expected [width, height]"},
        {head + "\n" + R"({"frame": 0, "down": "yes", "x": 1, "y": 2, "joystick": [0, 0]})",
         ":2: /down: expected true or false"},
        {head + "\n" + frame0 + "\n" + R"({"frame": 2, "down": true, "x": 1, "y": 2, "joystick": [0, 0]})",
         ":3: /frame: expected frame 1"},
        {head + "\n" + R"({"frame": 0, "down": true, "x": 1, "y": 2, "joystick": [0]})",
         ":2: /joystick: expected [x, y]"},
        {head + "\n" + R"({"frame": 0, "down": true, "x": 1e300, "y": 2, "joystick": [0, 0]})",
         ":2: /x: expected a number within the range of a float"},
        {head + "\n{\"frame\": 0,", ":2: not valid JSON"},
    };
    fixture::TempFolder folder("bad-input");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string path = folder.FileOf("input.jsonl");
        std::ofstream(path) << c.text;
        const Ran ran = Headless({"--replay", path});
        EXPECT_EQ(ran.status, 2);
        EXPECT_NE(ran.err.find("bad data: " + path + c.message), std::string::npos) << ran.err;
    }
    const Ran missing = Headless({"--replay", folder.FileOf("none.jsonl")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("none.jsonl: cannot be read"), std::string::npos) << missing.err;
}

TEST(HeadlessRunTest, BadDataExitsWithItsMessage) {
    fixture::TempFolder data("bad-data");
    std::ofstream(data.FileOf("levels.json")) << R"({"Scenes": []})";
    const Ran ran = Headless({"--data", data.Path(), "--frames", "10"});
    EXPECT_EQ(ran.status, 2);
    EXPECT_NE(ran.err.find("levels.json: /Scenes: expected a list of at least one scene name"),
              std::string::npos)
        << ran.err;
    EXPECT_EQ(Headless({"--data", data.FileOf("nowhere"), "--frames", "10"}).status, 2);
}

TEST(HeadlessRunTest, TheLogFollowsAmongTheRunsLinesOnlyWhenAskedFor) {
    fixture::TempFolder save("log-save");
    const Ran quiet = Headless({"--save", save.Path(), "--frames", "30"});
    const Ran loud = Headless({"--save", save.Path(), "--frames", "30", "--log"});
    // The boot starts the social network's SDK, which says so in the log.
    EXPECT_EQ(quiet.out.find("social: "), std::string::npos) << quiet.out;
    const size_t first = loud.out.find("skyblade-headless: "), log = loud.out.find("social: "),
                 summary = loud.out.find("0 levels played");
    ASSERT_NE(log, std::string::npos) << loud.out;
    EXPECT_LT(first, log);
    EXPECT_LT(log, summary);
    EXPECT_EQ(loud.err, "");
}

}  // namespace
