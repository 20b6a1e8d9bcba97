#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SoundMixer.h"

namespace render {

/// The game's sound through SDL's audio: every cue of SoundCueNames synthesised when it opens, mixed
/// on SDL's audio thread. Play is called on the main thread.
class SoundBoard {
  public:
    /// Opens the default audio device; null, with `error` saying why, when there is none.
    static std::unique_ptr<SoundBoard> Open(std::string& error);
    ~SoundBoard();
    SoundBoard(const SoundBoard&) = delete;
    SoundBoard& operator=(const SoundBoard&) = delete;

    /// Starts `cue` now; a cue without a sound is silent, said once in the log.
    void Play(std::string_view cue);
    int SampleRate() const { return sampleRate_; }

  private:
    SoundBoard() = default;
    static void Fill(void* board, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    int sampleRate_ = 0;
    std::map<std::string, std::shared_ptr<const std::vector<float>>, std::less<>> sounds_;
    std::set<std::string, std::less<>> unknown_;
    SoundMixer mixer_;  // touched only with the device locked
};

}  // namespace render
