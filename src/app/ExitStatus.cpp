/*
 * Holds the exit status list for the help text; each number here must stay the same as its value
 * in the ExitStatus enum.
 */
#include "app/ExitStatus.h"

namespace app {

std::string ExitStatusHelp() {
    return "Exit status:\n"
           "  0  it went through\n"
           "  1  the game stopped on a fault of its own, or the picture could not be written\n"
           "  2  a bad command line or bad data (with its message)\n"
           "  3  no GL context to draw with (the window game's --frames)\n"
           "  4  it played, but the progress could not be saved (the message says why)\n";
}

}  // namespace app
