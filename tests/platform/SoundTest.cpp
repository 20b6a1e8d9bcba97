/*
 * Checks sound from the samples up: cues synthesized into float buffers, the mixing of several
 * buffers into one output block, and the board that plays cues by name through SDL. The
 * synthesizer and mixer tests work on plain memory and need no audio device. The board tests
 * choose SDL's driver through a hint, which must be set before Open.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "platform/SoundBoard.h"
#include "platform/SoundMixer.h"
#include "platform/SoundSynth.h"

namespace {

constexpr int kRate = 44100;

// Looks at samples from `from` up to but not including `to`, cut to the buffer's end; an empty
// range gives 0.
float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
}

TEST(SoundSynth, EveryCueIsAShortSoundThatStartsAndEndsInSilence) {
    for (const std::string& cue : render::SoundCueNames()) {
        const std::vector<float> s = render::SynthesizeCue(cue, kRate);
        // At 44100 samples a second the limits below stand for 8820 and 66150 samples.
        const float seconds = static_cast<float>(s.size()) / kRate;
        EXPECT_GT(seconds, 0.2f) << cue;
        EXPECT_LT(seconds, 1.5f) << cue;
        EXPECT_GT(Peak(s), 0.3f) << cue << ": heard";
        EXPECT_LE(Peak(s), 1.0f) << cue << ": no clipping";
        EXPECT_LT(std::abs(s.front()), 1e-3f) << cue << ": no click at the start";
        EXPECT_LT(std::abs(s.back()), 1e-3f) << cue << ": nor at the end";
        // Exact equality, so a cue may not draw on unseeded noise or state left from an earlier
        // call.
        EXPECT_EQ(render::SynthesizeCue(cue, kRate), s) << cue << ": the same every time";
    }
    EXPECT_TRUE(render::SynthesizeCue("fanfare", kRate).empty());
    EXPECT_TRUE(render::SynthesizeCue("dash", 0).empty());
}

TEST(SoundSynth, TheLengthFollowsTheSampleRate) {
    const size_t at44 = render::SynthesizeCue("strike", 44100).size();
    const size_t at48 = render::SynthesizeCue("strike", 48000).size();
    // The ratio is about 1.0884. Rounding to a whole sample shifts it by roughly 1 / 8820 for a
    // cue of 0.2 seconds, well inside the tolerance.
    EXPECT_NEAR(static_cast<double>(at48) / static_cast<double>(at44), 48000.0 / 44100.0, 1e-3);
}

TEST(SoundMixer, SoundsAddUpAreClippedAndEnd) {
    render::SoundMixer mixer;
    auto half = std::make_shared<const std::vector<float>>(std::vector<float>{0.5f, 0.5f, 0.5f});
    auto long4 =
        std::make_shared<const std::vector<float>>(std::vector<float>{0.75f, 0.75f, 0.75f, 0.75f, 0.75f});
    mixer.Start(half);
    mixer.Start(long4, 0.5f);
    mixer.Start(std::make_shared<const std::vector<float>>());  // nothing to play
    EXPECT_EQ(mixer.Playing(), 2u);
    float out[4];
    mixer.Mix(out, 4);
    EXPECT_FLOAT_EQ(out[0], 0.5f + 0.375f);
    EXPECT_FLOAT_EQ(out[2], 0.5f + 0.375f);
    EXPECT_FLOAT_EQ(out[3], 0.375f) << "the short one has ended";
    EXPECT_EQ(mixer.Playing(), 1u);
    // Mix has to overwrite the block, not add to it: out[1] still holds 0.875 from the first call
    // and must come back as 0.
    mixer.Mix(out, 4);
    EXPECT_FLOAT_EQ(out[0], 0.375f) << "the long one goes on where it was";
    EXPECT_FLOAT_EQ(out[1], 0) << "then silence";
    EXPECT_EQ(mixer.Playing(), 0u);

    // The sum is 2.25 before clipping; the earlier sounds have ended and add nothing.
    for (int i = 0; i < 3; ++i) mixer.Start(long4);
    mixer.Mix(out, 1);
    EXPECT_FLOAT_EQ(out[0], 1) << "three at 0.75 clip to 1";
}

TEST(SoundMixer, TooManySoundsAtOnceLetTheOldestGo) {
    render::SoundMixer mixer;
    // No Mix runs in between, so no sound ends by itself and the limit alone keeps the count down.
    for (size_t i = 0; i < render::SoundMixer::kMaxVoices + 3; ++i)
        mixer.Start(std::make_shared<const std::vector<float>>(100, 0.01f));
    EXPECT_EQ(mixer.Playing(), render::SoundMixer::kMaxVoices);
}

TEST(SoundBoard, WithoutAnAudioDeviceItSaysSo) {
    // A driver that does not exist stands for a machine without sound.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    std::string error;
    std::unique_ptr<render::SoundBoard> board = render::SoundBoard::Open(error);
    // Put back before the checks, so the override does not reach later tests.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    EXPECT_EQ(board, nullptr);
    EXPECT_EQ(error, "no audio device");
}

TEST(SoundBoard, AnUnknownCueIsSilentAndSaidOnce) {
    // SDL's dummy driver takes the sound and throws it away.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string error;
    std::unique_ptr<render::SoundBoard> board = render::SoundBoard::Open(error);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!board) GTEST_SKIP() << "no dummy audio driver here: " << error;
    EXPECT_GT(board->SampleRate(), 0);
    // Capturing starts after Open, so the single line expected below can come from the Play calls
    // alone.
    engine::LogCapture log;
    board->Play("strike");
    board->Play("fanfare");
    board->Play("fanfare");
    // Stops the test here if nothing was logged, as the next line reads the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "sound cue \"fanfare\" has no sound");
}

}  // namespace
