#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Flags.h"

namespace app {

/// What skyblade's command line asks for.
struct Options {
    bool help = false;
    bool version = false;
    bool fullscreen = false;
    bool mute = false;
    bool bot = false;
    /// The engine log on the terminal instead of the log file.
    bool log = false;
    /// When it plays headless (no display, no --frames): the headless run's trace lines too.
    bool trace = false;
    std::optional<uint64_t> seed;
    /// Stop after this many frames, drawn offscreen without a display.
    std::optional<long> frames;
    /// Write the last frame drawn here as a PNG; empty: no picture (headless: the user's data folder).
    std::string screenshot;
    /// The save's folder; empty: the player's own, or with the bot (or without a display) a save of the
    /// run's own.
    std::string save;
    /// Another data folder; empty: the one found beside the program or in the system's data folders.
    std::string data;
    int width = 720;
    int height = 1280;
};

/// Reads the flags after the program's name; throws UsageError for an unknown flag, a missing or bad
/// value, or a stray argument.
Options ParseOptions(const std::vector<std::string>& args);

/// The help text: every flag with what it does.
std::string Usage();

}  // namespace app
