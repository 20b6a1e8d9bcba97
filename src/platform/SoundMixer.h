#pragma once

#include <memory>
#include <vector>

namespace render {

/// Sums the sounds playing now into mono blocks: each sound plays once from its start, several at a time
/// (the oldest gives way when too many play), and the sum is clipped to [-1, 1].
class SoundMixer {
  public:
    static constexpr size_t kMaxVoices = 12;

    /// Starts `samples` from their beginning at `gain`; an empty sound is ignored.
    void Start(std::shared_ptr<const std::vector<float>> samples, float gain = 1);
    /// Writes the next `count` samples of the mix to `out`, silence where nothing plays.
    void Mix(float* out, size_t count);
    size_t Playing() const { return voices_.size(); }

  private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;
        size_t position = 0;
        float gain = 1;
    };
    std::vector<Voice> voices_;
};

}  // namespace render
