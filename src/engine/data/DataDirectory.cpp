#include "engine/data/DataDirectory.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

std::string& Override() {
    static std::string directory;
    return directory;
}

// The running program's file; empty where the system does not say (no /proc).
std::filesystem::path Executable() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

// Found once: the program and its folders do not move while it runs.
std::string FoundDirectory() {
    for (const std::filesystem::path& candidate :
         DataDirectoryCandidates(Executable(), SKYBLADE_DATA_NAME, std::getenv("XDG_DATA_DIRS"))) {
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error)) return candidate.lexically_normal().string();
    }
    return "data";
}

}  // namespace

std::string DataDirectory() {
    if (!Override().empty()) return Override();
    static const std::string found = FoundDirectory();
    return found;
}

void SetDataDirectory(std::string directory) {
    Override() = std::move(directory);
}

std::vector<std::filesystem::path> DataDirectoryCandidates(const std::filesystem::path& executable,
                                                           const std::string& name, const char* xdgDataDirs) {
    std::vector<std::filesystem::path> candidates;
    if (!executable.empty()) {
        const std::filesystem::path folder = executable.parent_path();
        candidates.push_back(folder / "data");
        candidates.push_back(folder / ".." / "share" / name);
    }
    // The XDG rule: an unset or empty list means these two; relative entries are not to be used.
    std::string_view dirs = xdgDataDirs && *xdgDataDirs ? xdgDataDirs : "/usr/local/share:/usr/share";
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        if (!dir.empty() && dir.front() == '/') candidates.push_back(std::filesystem::path(dir) / name);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    }
    return candidates;
}

}  // namespace engine
