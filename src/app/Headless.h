#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// Runs skyblade-headless with its command line (the flags after the program's name): prints one line
/// per level played to its end and a summary on `out` (with --log the engine log in among them, with
/// --trace the trace lines), and a bad command line or bad data on `err`. Returns the exit status: 0
/// for a run that went through, 2 for a bad command line or bad data, 1 when the game itself failed.
int RunHeadless(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// The windowed game's fallback without a display: the run of a command line without flags (the bot
/// plays as many levels as the level list holds, from the user's save), from `seed` when one is given,
/// with the trace lines when `trace`, on the standard streams; then the last frame is drawn offscreen
/// into `picture` when one is named (its folder made if need be). Returns the exit status as
/// RunHeadless does.
int PlayHeadless(const std::string& picture = "", std::optional<uint64_t> seed = std::nullopt,
                 bool trace = false);

}  // namespace app
