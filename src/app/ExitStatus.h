#pragma once

#include <string>

namespace app {

/// How both executables end, the same in the window and headless.
enum ExitStatus : int {
    kPlayed = 0,       // the game or the run went through
    kGameStopped = 1,  // the game itself failed (a scene mistake, a picture that cannot be written)
    kBadInput = 2,     // a bad command line or bad data
    kNoGraphics = 3,   // no GL context where one is needed to draw
    kNotSaved = 4,     // it played, but the progress could not be saved
};

/// The lines of the help text that list the exit statuses.
std::string ExitStatusHelp();

}  // namespace app
