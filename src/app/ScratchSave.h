#pragma once

#include <filesystem>
#include <string>

namespace app {

/// A save folder of a run's own in the temp folder, removed with what it holds when the run ends: a
/// bot's or a replay's wins never move the player's save.
class ScratchSave {
  public:
    ScratchSave();
    ~ScratchSave();
    ScratchSave(const ScratchSave&) = delete;
    ScratchSave& operator=(const ScratchSave&) = delete;

    std::string Path() const { return dir_.string(); }

  private:
    std::filesystem::path dir_;
};

}  // namespace app
