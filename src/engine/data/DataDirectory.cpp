#include "engine/data/DataDirectory.h"

namespace engine {

namespace {
std::string& Override() {
    static std::string directory;
    return directory;
}
}  // namespace

std::string DataDirectory() {
    if (!Override().empty()) return Override();
#ifdef SKYBLADE_DATA_DIR
    return SKYBLADE_DATA_DIR;
#else
    return "data";
#endif
}

void SetDataDirectory(std::string directory) {
    Override() = std::move(directory);
}

}  // namespace engine
