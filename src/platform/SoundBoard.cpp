#include "platform/SoundBoard.h"

#include "engine/core/Log.h"
#include "platform/QuietStderr.h"
#include "platform/SoundSynth.h"

namespace render {

std::unique_ptr<SoundBoard> SoundBoard::Open(std::string& error) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = "no audio device";
        return nullptr;
    }
    std::unique_ptr<SoundBoard> board(new SoundBoard());  // from here its destructor ends the subsystem
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;  // about 12 ms a block: the strike is heard with its frame
    want.callback = &SoundBoard::Fill;
    want.userdata = board.get();
    // SDL converts from this format to the device's, so the mixer works in mono floats only.
    board->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (board->device_ == 0) {
        error = "no audio device";
        return nullptr;
    }
    board->sampleRate_ = have.freq;
    for (const std::string& cue : SoundCueNames())
        board->sounds_[cue] = std::make_shared<const std::vector<float>>(SynthesizeCue(cue, have.freq));
    SDL_PauseAudioDevice(board->device_, 0);
    error.clear();
    return board;
}

SoundBoard::~SoundBoard() {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundBoard::Play(std::string_view cue) {
    auto it = sounds_.find(cue);
    if (it == sounds_.end()) {
        if (unknown_.emplace(cue).second)
            engine::Log::Line("sound cue \"" + std::string(cue) + "\" has no sound");
        return;
    }
    SDL_LockAudioDevice(device_);
    mixer_.Start(it->second);
    SDL_UnlockAudioDevice(device_);
}

void SoundBoard::Fill(void* board, Uint8* stream, int bytes) {
    auto& self = *static_cast<SoundBoard*>(board);
    self.mixer_.Mix(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
}

}  // namespace render
