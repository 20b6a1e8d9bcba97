#pragma once

#include <vector>

#include "engine/math/Color.h"

namespace engine {

class JsonView;

/// A colour gradient over [0, 1]: colour keys and alpha keys, each sorted by time, blended linearly
/// between keys and held at the end keys outside them.
class Gradient {
  public:
    struct ColorKey {
        float time = 0;
        Color color;  // its alpha is ignored: alpha comes from the alpha keys
    };
    struct AlphaKey {
        float time = 0;
        float alpha = 1;
    };

    /// White, opaque.
    Gradient() = default;
    Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);

    /// The colour at `time` (clamped to the keys). No colour keys: white; no alpha keys: opaque.
    Color Evaluate(float time) const;
    const std::vector<ColorKey>& ColorKeys() const { return colorKeys_; }
    const std::vector<AlphaKey>& AlphaKeys() const { return alphaKeys_; }

    /// Reads `{"colorKeys": [{"time": 0, "color": [r, g, b]}...], "alphaKeys": [{"time": 0, "alpha": 1}...]}`
    /// (either list may be left out); keys must be in time order. Bad input throws DataError.
    static Gradient FromJson(const JsonView& json);

  private:
    std::vector<ColorKey> colorKeys_;
    std::vector<AlphaKey> alphaKeys_;
};

}  // namespace engine
