/*
 * Keeps a list of playing voices: Start appends one, and Mix adds each voice's next samples into
 * the block, then drops the finished ones.
 */
#include "platform/SoundMixer.h"

#include <algorithm>

namespace render {

void SoundMixer::Start(std::shared_ptr<const std::vector<float>> samples, float gain) {
    if (!samples || samples->empty()) return;
    // Voices are appended as they start, so the front one is the oldest.
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back({std::move(samples), 0, gain});
}

void SoundMixer::Mix(float* out, size_t count) {
    std::fill(out, out + count, 0.0f);
    for (Voice& v : voices_) {
        // A voice near its end adds only what it has left.
        const size_t n = std::min(count, v.samples->size() - v.position);
        const float* in = v.samples->data() + v.position;
        for (size_t i = 0; i < n; ++i) out[i] += in[i] * v.gain;
        v.position += n;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.samples->size(); });
    for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace render
