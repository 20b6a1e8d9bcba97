#pragma once

#include <string>

namespace app {

/// "skyblade 0.9.0": the program's name and the game's version, set once in the build.
std::string VersionLine(const std::string& program);

}  // namespace app
