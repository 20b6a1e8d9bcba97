#pragma once

#include <vector>

namespace engine {

class JsonView;

/// One key of a designer curve: the value at `time` and the slopes arriving at and leaving it.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

/// A designer curve of one float: cubic Hermite segments between keys sorted by time, constant
/// before the first key and after the last. No keys: 0 everywhere; one key: its value.
class Curve {
  public:
    Curve() = default;
    /// Keys must be sorted by time (equal times make a step).
    explicit Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}
    /// A straight line from (t0, v0) to (t1, v1), like a designer's default ramp.
    static Curve Linear(float t0, float v0, float t1, float v1);

    /// The curve's value at `time`.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }

    /// Reads `{"keys": [...]}` or a bare array of keys; a key is `{"time", "value", "inTangent",
    /// "outTangent"}` (tangents default to 0) or `[time, value]` / `[time, value, in, out]`. Keys must be
    /// in time order. Bad input throws DataError naming the file and pointer.
    static Curve FromJson(const JsonView& json);

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
