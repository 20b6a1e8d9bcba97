#include "platform/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace render {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// A sound being made: `seconds` long, each sample the sum of what the voices add at time t.
class Sketch {
  public:
    Sketch(int sampleRate, float seconds)
        : rate_(static_cast<float>(sampleRate)), samples_(static_cast<size_t>(seconds * rate_), 0.0f) {}

    /// Adds `voice(t)` over [start, start + length) seconds.
    void Add(float start, float length, const std::function<float(float t)>& voice) {
        const size_t from = static_cast<size_t>(std::max(start, 0.0f) * rate_);
        const size_t to = std::min(samples_.size(), static_cast<size_t>((start + length) * rate_));
        for (size_t i = from; i < to; ++i) samples_[i] += voice(static_cast<float>(i) / rate_ - start);
    }
    float Rate() const { return rate_; }

    /// Scaled to `peak`, with 4 ms fades at both ends.
    std::vector<float> Finish(float peak) {
        float loudest = 0;
        for (float s : samples_) loudest = std::max(loudest, std::abs(s));
        const float gain = loudest > 0 ? peak / loudest : 0;
        const size_t fade = std::min(samples_.size() / 2, static_cast<size_t>(0.004f * rate_));
        for (size_t i = 0; i < samples_.size(); ++i) {
            float edge = 1;
            if (i < fade) edge = static_cast<float>(i) / static_cast<float>(fade);
            if (samples_.size() - 1 - i < fade)
                edge = static_cast<float>(samples_.size() - 1 - i) / static_cast<float>(fade);
            samples_[i] *= gain * edge;
        }
        return std::move(samples_);
    }

  private:
    float rate_;
    std::vector<float> samples_;
};

// Rises linearly over `attack` seconds, then falls away exponentially with time constant `decay`.
float Envelope(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// White noise from a fixed seed.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1;
    }

  private:
    uint32_t state_;
};

// A one-pole low-pass filter whose cutoff (Hz) may change every sample.
class LowPass {
  public:
    explicit LowPass(float rate) : rate_(rate) {}
    float operator()(float x, float cutoff) {
        const float a = 1 - std::exp(-kTwoPi * cutoff / rate_);
        y_ += a * (x - y_);
        return y_;
    }

  private:
    float rate_;
    float y_ = 0;
};

// A tone whose frequency glides exponentially from `from` to `to` Hz over `length` seconds; the phase
// is carried along so the glide stays smooth.
class Glide {
  public:
    Glide(float rate, float from, float to, float length)
        : rate_(rate), from_(from), to_(to), length_(length) {}
    /// The phase after the next sample, in turns.
    float Next(float t) {
        const float k = std::clamp(t / length_, 0.0f, 1.0f);
        phase_ += from_ * std::pow(to_ / from_, k) / rate_;
        return phase_;
    }

  private:
    float rate_, from_, to_, length_;
    float phase_ = 0;
};

float Sine(float turns) {
    return std::sin(kTwoPi * turns);
}

float Triangle(float turns) {
    const float f = turns - std::floor(turns);
    return 4 * std::abs(f - 0.5f) - 1;
}

// A plucked note: a triangle with a sine an octave up, decaying.
std::function<float(float)> Note(float hz, float decay) {
    return [hz, decay](float t) {
        return Envelope(t, 0.005f, decay) * (0.7f * Triangle(hz * t) + 0.3f * Sine(2 * hz * t));
    };
}

std::vector<float> Dash(int rate) {
    // A whoosh: noise through a filter that opens and closes again.
    Sketch s(rate, 0.38f);
    Noise noise(11);
    LowPass filter(s.Rate());
    s.Add(0, 0.38f, [&](float t) {
        const float sweep = std::sin(std::numbers::pi_v<float> * std::min(t / 0.3f, 1.0f));
        return Envelope(t, 0.05f, 0.11f) * filter(noise.Next(), 500 + 3500 * sweep);
    });
    return s.Finish(0.6f);
}

std::vector<float> Strike(int rate) {
    // Steel on steel: inharmonic partials ringing out after a short click.
    Sketch s(rate, 0.5f);
    Noise noise(23);
    s.Add(0, 0.01f, [&](float t) { return noise.Next() * (1 - t / 0.01f); });
    const float partials[][3] = {
        {660, 1.0f, 0.14f}, {1170, 0.6f, 0.1f}, {1735, 0.45f, 0.07f}, {2490, 0.3f, 0.05f}};
    for (const auto& p : partials)
        s.Add(0, 0.5f, [&](float t) { return p[1] * Envelope(t, 0.002f, p[2]) * Sine(p[0] * t); });
    return s.Finish(0.8f);
}

std::vector<float> Sever(int rate) {
    // A slice (bright noise, quickly gone) over a falling thud.
    Sketch s(rate, 0.32f);
    Noise noise(37);
    LowPass low(s.Rate());
    s.Add(0, 0.2f, [&](float t) {
        const float n = noise.Next();
        return 0.8f * Envelope(t, 0.003f, 0.045f) * (n - low(n, 1800));
    });
    Glide thud(s.Rate(), 220, 55, 0.2f);
    s.Add(0, 0.32f, [&](float t) { return Envelope(t, 0.004f, 0.09f) * Sine(thud.Next(t)); });
    return s.Finish(0.8f);
}

std::vector<float> Windup(int rate) {
    // A rising growl that swells and is cut short, with a tremble.
    Sketch s(rate, 0.62f);
    Glide rise(s.Rate(), 110, 340, 0.55f);
    s.Add(0, 0.62f, [&](float t) {
        const float phase = rise.Next(t);
        const float swell = t < 0.52f ? t / 0.52f : std::exp(-(t - 0.52f) / 0.03f);
        const float tremble = 0.75f + 0.25f * Sine(12 * t);
        return swell * tremble * (Sine(phase) + 0.5f * Sine(2 * phase) + 0.25f * Sine(3 * phase));
    });
    return s.Finish(0.45f);
}

std::vector<float> Blow(int rate) {
    // A heavy swing landing: a low rush of air and a boom.
    Sketch s(rate, 0.55f);
    Noise noise(41);
    LowPass filter(s.Rate());
    s.Add(0, 0.45f, [&](float t) { return 0.7f * Envelope(t, 0.03f, 0.12f) * filter(noise.Next(), 450); });
    Glide boom(s.Rate(), 75, 38, 0.4f);
    s.Add(0.02f, 0.53f, [&](float t) { return Envelope(t, 0.005f, 0.2f) * Sine(boom.Next(t)); });
    return s.Finish(0.85f);
}

std::vector<float> Death(int rate) {
    // A long fall in pitch with a crumble of noise.
    Sketch s(rate, 0.95f);
    Glide fall(s.Rate(), 440, 80, 0.8f);
    s.Add(0, 0.95f, [&](float t) { return Envelope(t, 0.01f, 0.35f) * Triangle(fall.Next(t)); });
    Noise noise(53);
    LowPass filter(s.Rate());
    s.Add(0, 0.6f, [&](float t) { return 0.6f * Envelope(t, 0.005f, 0.18f) * filter(noise.Next(), 900); });
    return s.Finish(0.6f);
}

std::vector<float> Win(int rate) {
    // Up a major chord: C5, E5, G5, C6.
    Sketch s(rate, 0.95f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i)
        s.Add(0.11f * static_cast<float>(i), 0.95f, Note(notes[i], i == 3 ? 0.3f : 0.16f));
    return s.Finish(0.55f);
}

std::vector<float> Loss(int rate) {
    // Down a minor chord, slower: G4, E♭4, C4.
    Sketch s(rate, 1.15f);
    const float notes[] = {392.0f, 311.13f, 261.63f};
    for (int i = 0; i < 3; ++i)
        s.Add(0.22f * static_cast<float>(i), 1.15f, Note(notes[i], i == 2 ? 0.4f : 0.22f));
    return s.Finish(0.5f);
}

}  // namespace

const std::vector<std::string>& SoundCueNames() {
    static const std::vector<std::string> names{"dash", "strike", "sever", "windup",
                                                "blow", "death",  "win",   "loss"};
    return names;
}

std::vector<float> SynthesizeCue(std::string_view cue, int sampleRate) {
    if (sampleRate <= 0) return {};
    if (cue == "dash") return Dash(sampleRate);
    if (cue == "strike") return Strike(sampleRate);
    if (cue == "sever") return Sever(sampleRate);
    if (cue == "windup") return Windup(sampleRate);
    if (cue == "blow") return Blow(sampleRate);
    if (cue == "death") return Death(sampleRate);
    if (cue == "win") return Win(sampleRate);
    if (cue == "loss") return Loss(sampleRate);
    return {};
}

}  // namespace render
