#pragma once

#include <cstdint>

namespace engine {

/// The engine's uniform random numbers: one seedable stream, so that a run can be repeated exactly.
class Random {
  public:
    /// Restarts the stream from `seed`; the same seed gives the same numbers.
    static void Reset(uint64_t seed = 0);
    /// A float from `min` to `max`, both ends included (either order).
    static float Range(float min, float max);
    /// An integer from `min` up to but not including `max`; `min` when max <= min.
    static int Range(int min, int max);
    /// A float in [0, 1], both ends included.
    static float Value();
    /// The next raw 32 bits.
    static uint32_t Next();

  private:
    static inline uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace engine
