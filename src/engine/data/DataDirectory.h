#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// The folder of the designer data (settings, scenes/, prefabs/, animations/, fonts/): the one set by
/// SetDataDirectory, else the first of DataDirectoryCandidates (for this program) that is a folder,
/// else "data" in the working folder.
std::string DataDirectory();
/// Uses `directory` from now on; an empty string restores the default (tests).
void SetDataDirectory(std::string directory);

/// Where a program at `executable` looks for its data, `name` being the data's folder name in a
/// share/ folder, in order: data/ beside the program (a build tree links the repository's data there),
/// ../share/<name> from the program's folder (an installed game, wherever its prefix), then
/// <dir>/<name> for each folder of `xdgDataDirs` (null or empty: /usr/local/share:/usr/share).
/// An empty `executable` (unknown) leaves out the first two.
std::vector<std::filesystem::path> DataDirectoryCandidates(const std::filesystem::path& executable,
                                                           const std::string& name, const char* xdgDataDirs);

}  // namespace engine
