/*
 * Makes a uniquely named folder under the system's temp folder on construction and deletes it on
 * destruction.
 */
#include "app/ScratchSave.h"

#include <stdlib.h>

#include <stdexcept>

namespace app {

ScratchSave::ScratchSave() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skyblade-save-XXXXXX").string();
    // mkdtemp rewrites the X's inside pattern, so only afterwards does it hold the real folder
    // name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error(pattern + ": no folder for the run's own save");
    dir_ = pattern;
}

ScratchSave::~ScratchSave() {
    // With an error code, a failed removal does not throw a filesystem error out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

}  // namespace app
