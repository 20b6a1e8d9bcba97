#pragma once

#include <string>

namespace engine {

/// The folder of the designer data (settings, scenes/, prefabs/, animations/): the one set by
/// SetDataDirectory, else the repository's data/ folder this build was made from.
std::string DataDirectory();
/// Uses `directory` from now on; an empty string restores the default (tests).
void SetDataDirectory(std::string directory);

}  // namespace engine
