/*
 * Builds the per-user folder paths from environment variables, afresh on each call and without
 * creating anything on disk; the public functions differ only in what they pass to Folder().
 */
#include "engine/core/UserFolders.h"

#include <cstdlib>

namespace engine {

namespace {

// An empty variable fails the '/' test just as a relative one does.
std::string Folder(const char* variable, const char* underHome) {
    // Relative values are to be ignored, as the base-directory rules say.
    if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') return std::string(xdg) + "/skyblade";
    if (const char* home = std::getenv("HOME"); home && home[0])
        return std::string(home) + "/" + underHome + "/skyblade";
    return "skyblade";
}

}  // namespace

std::string UserDataFolder() {
    return Folder("XDG_DATA_HOME", ".local/share");
}

std::string UserConfigFolder() {
    return Folder("XDG_CONFIG_HOME", ".config");
}

std::string UserStateFolder() {
    return Folder("XDG_STATE_HOME", ".local/state");
}

}  // namespace engine
