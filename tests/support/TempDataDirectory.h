#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "engine/data/DataDirectory.h"

namespace fixture {

/// A data folder of a test's own, used as the engine's data directory while it lives.
class TempDataDirectory {
  public:
    explicit TempDataDirectory(const std::string& tag,
                               std::initializer_list<const char*> folders = {"scenes", "prefabs",
                                                                             "animations"})
        : dir_(std::filesystem::temp_directory_path() /
               ("skyblade-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        for (const char* folder : folders) std::filesystem::create_directories(dir_ / folder);
        engine::SetDataDirectory(dir_.string());
    }
    ~TempDataDirectory() {
        engine::SetDataDirectory("");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TempDataDirectory(const TempDataDirectory&) = delete;
    TempDataDirectory& operator=(const TempDataDirectory&) = delete;

    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(dir_ / relative) << text;
    }
    std::string FileOf(const std::string& relative) const { return (dir_ / relative).string(); }
    /// Makes each entry of `from` (a file or folder, by relative path) appear here, as a link to it.
    void Link(const std::filesystem::path& from, std::initializer_list<const char*> entries) const {
        for (const char* entry : entries) std::filesystem::create_symlink(from / entry, dir_ / entry);
    }
    const std::filesystem::path& Path() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

}  // namespace fixture
