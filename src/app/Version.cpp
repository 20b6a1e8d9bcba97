/*
 * Joins the program name and the SKYBLADE_VERSION macro and ends the line itself, so callers print
 * it unchanged.
 */
#include "app/Version.h"

namespace app {

std::string VersionLine(const std::string& program) {
    return program + " " + SKYBLADE_VERSION + "\n";
}

}  // namespace app
