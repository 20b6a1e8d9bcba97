#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Flags.h"

namespace app {

/// Who holds the finger in a headless run.
enum class Finger {
    Bot,     // the autoplay bot
    Idle,    // taps through the start and the intro, then does nothing
    Replay,  // a recorded run's input
};

/// What skyblade-headless's command line asks for.
struct HeadlessOptions {
    bool help = false;
    bool version = false;
    Finger finger = Finger::Bot;
    bool novice = false;
    /// Levels to play to their end; 0: as many as the level list holds.
    int levels = 0;
    /// Frames of 1/60 s at most; 0: five minutes of play for every level asked.
    long frames = 0;
    /// Seeds the engine's random stream (and the bot's own); a replay brings its own.
    std::optional<uint64_t> seed;
    bool log = false;
    bool trace = false;
    /// Another data folder; empty: the shipped data.
    std::string data;
    /// The save's folder; empty: a save of the run's own, from the first level.
    std::string save;
    std::string record;
    std::string replay;
};

/// Reads the flags after the program's name; throws UsageError for an unknown flag, a missing or bad
/// value, a stray argument or flags that do not go together.
HeadlessOptions ParseHeadlessOptions(const std::vector<std::string>& args);

/// The help text: every flag with what it does.
std::string HeadlessUsage();

}  // namespace app
