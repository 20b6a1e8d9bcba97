#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace fuzz {

/// A copy of the shipped data and a prefs folder of this process's own, made on first use and removed
/// at exit; the engine reads its data and keeps its prefs there.
class Sandbox {
  public:
    static Sandbox& Get();
    /// Writes `size` bytes as the data file `relative` ("scenes/Fuzz.json").
    void Write(const std::string& relative, const uint8_t* data, size_t size) const;
    const std::filesystem::path& DataFolder() const { return data_; }
    const std::filesystem::path& PrefsFolder() const { return prefs_; }
    ~Sandbox();

  private:
    Sandbox();
    std::filesystem::path root_, data_, prefs_;
};

/// Runs `body` in a fresh app with the game's types registered, the engine's services as a run starts
/// them and the prefs in the sandbox; a DataError or SceneError from the game is a correct answer and
/// ends it quietly.
int InFreshApp(const std::function<void()>& body);
/// The message of the DataError or SceneError that ended the last body run, or "" when none did.
const std::string& LastRefusal();
/// Advances the running app by `frames` frames of 1/60 s.
void PlayFrames(int frames);
/// Throws Finding with `what` unless `holds`.
void Expect(bool holds, const std::string& what);

}  // namespace fuzz
