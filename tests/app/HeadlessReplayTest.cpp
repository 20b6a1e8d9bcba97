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
#include "support/TempFolder.h"

// The headless runner driven by recorded input, by seed and by bad data: the traces it prints and how
// it ends.

namespace {

using fixture::Headless;
using fixture::Ran;
using fixture::ReadFile;
using fixture::ShippedLevels;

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

// The world of seeded bot runs, hashed at fixed frames: early in level 1, and at the last trace line
// of a run through every shipped level (a change in contact order may show only minutes into a later
// level). Any change of how the game plays changes them, so such a change updates these values on
// purpose instead of passing unseen. To take one again, from a build of the change:
//   skyblade-headless --save "$(mktemp -d)" --seed 7 --frames 300 --trace | grep '^frame 300:'
//   skyblade-headless --save "$(mktemp -d)" --seed 3 --trace | grep '^frame 11160:'
// and copy the 16 hex digits after "world ".
TEST(HeadlessRunTest, SeededBotRunsReachThePinnedWorlds) {
    struct Case {
        const char* seed;
        std::vector<std::string> frames;  // how long to play: empty for every level to its end
        std::string at;                   // the trace line's start
        const char* world;
    } cases[] = {
        {"7", {"--frames", "300"}, "frame 300: " + ShippedLevels().front() + " ", "110cdfa40e73b45c"},
        {"3", {}, "frame 11160: " + ShippedLevels().back() + " ", "e4b5be3f69e9db60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("seed ") + c.seed);
        fixture::TempFolder save("pinned-save");
        std::vector<std::string> args = {"--save", save.Path(), "--seed", c.seed, "--trace"};
        args.insert(args.end(), c.frames.begin(), c.frames.end());
        const Ran run = Headless(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> at = run.Lines(c.at.substr(0, c.at.find(':') + 2));
        ASSERT_EQ(at.size(), 1u) << run.out;
        EXPECT_TRUE(at[0].starts_with(c.at)) << at[0];
        const size_t hash = at[0].find("world ");
        ASSERT_NE(hash, std::string::npos) << at[0];
        EXPECT_EQ(at[0].substr(hash + 6, 16), c.world) << at[0];
    }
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
