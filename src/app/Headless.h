#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/HeadlessOptions.h"

namespace app {

/// Runs skyblade-headless with its command line (the flags after the program's name): prints one line
/// per level played to its end and a summary on `out` (with --log the engine log in among them, with
/// --trace the trace lines), and a bad command line or bad data on `err`. Returns the exit status
/// (ExitStatus.h): kNotSaved when the progress could not be saved.
int RunHeadless(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// The windowed game's fallback without a display: the headless run of `options` on the standard
/// streams (the bot plays as many levels as the level list holds, on a save of its own unless
/// `options.save` names one); then the last frame is drawn offscreen into `picture` when one is named
/// (its folder made if need be). Returns the exit status as RunHeadless does, and kGameStopped when a
/// picture the command line asked for (`pictureAsked`) cannot be written.
int PlayHeadless(const HeadlessOptions& options, const std::string& picture, bool pictureAsked);

}  // namespace app
