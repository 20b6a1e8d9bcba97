#pragma once

#include <cstdint>

namespace engine {

/// One-dimensional Perlin (gradient) noise: smooth, repeatable, 0 at every whole number, within
/// [-1, 1]. `channel` picks an independent curve.
float PerlinNoise(float x, uint32_t channel = 0);

}  // namespace engine
