#include "engine/camera/PerlinNoise.h"

#include <cmath>

namespace engine {

namespace {

// A gradient in [-1, 1] for lattice point `i` of `channel`, from an integer hash (no tables, no state).
float Gradient(int32_t i, uint32_t channel) {
    uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B1u ^ (channel + 1) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1;
}

}  // namespace

float PerlinNoise(float x, uint32_t channel) {
    float floor = std::floor(x);
    auto i = static_cast<int32_t>(floor);
    float f = x - floor;
    float a = Gradient(i, channel) * f;
    float b = Gradient(i + 1, channel) * (f - 1);
    float fade = f * f * f * (f * (f * 6 - 15) + 10);
    // Two slopes meet at most 0.5 apart; doubling spreads the curve over [-1, 1].
    return 2 * (a + (b - a) * fade);
}

}  // namespace engine
