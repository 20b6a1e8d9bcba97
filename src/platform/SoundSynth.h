#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace render {

/// The cues the game's sounds are made for: "dash", "strike", "sever", "windup", "blow", "death",
/// "win" and "loss".
const std::vector<std::string>& SoundCueNames();

/// The cue's sound as mono samples in [-1, 1] at `sampleRate` per second, made from oscillators and
/// noise (the same every time); empty for a cue that is not one of SoundCueNames. Each starts and ends
/// at silence, so it does not click.
std::vector<float> SynthesizeCue(std::string_view cue, int sampleRate);

}  // namespace render
