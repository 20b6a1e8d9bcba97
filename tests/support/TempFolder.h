#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fixture {

/// A fresh, empty folder of a test's own, removed with all it holds when the test ends.
class TempFolder {
  public:
    explicit TempFolder(const std::string& tag)
        : dir_(std::filesystem::temp_directory_path() /
               ("skyblade-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path() const { return dir_.string(); }
    std::string FileOf(const std::string& relative) const { return (dir_ / relative).string(); }

  private:
    std::filesystem::path dir_;
};

}  // namespace fixture
