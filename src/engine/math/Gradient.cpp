/*
 * Evaluates colour and alpha as two separately keyed tracks and reads both from JSON. Segment
 * finds the place in either list, and Evaluate blends only when the fraction it gets is above 0,
 * which keeps the access to key i + 1 inside the list. Both lists must be in time order: FromJson
 * checks this, the constructor takes them as given.
 */
#include "engine/math/Gradient.h"

#include <algorithm>

#include "engine/data/Json.h"

namespace engine {

namespace {
// Index i of the segment [keys[i], keys[i+1]] holding t and the fraction within it; keys not empty.
template <class Key>
std::pair<size_t, float> Segment(const std::vector<Key>& keys, float t) {
    if (t <= keys.front().time || keys.size() == 1) return {0, 0.0f};
    // No key follows the last one, so the fraction must be 0 here.
    if (t >= keys.back().time) return {keys.size() - 1, 0.0f};
    // The scan ends at the last key not later than t, so of several keys at one time the last
    // counts. Times 0, 0.5, 1 with t = 0.75 give index 1 and fraction 0.5.
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
    float span = keys[i + 1].time - keys[i].time;
    return {i, span > 0 ? (t - keys[i].time) / span : 0.0f};
}
}  // namespace

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys)
    : colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)) {}

Color Gradient::Evaluate(float time) const {
    Color c = Color::White();
    if (!colorKeys_.empty()) {
        auto [i, f] = Segment(colorKeys_, time);
        c = f > 0 ? Lerp(colorKeys_[i].color, colorKeys_[i + 1].color, f) : colorKeys_[i].color;
    }
    // Drops the alpha that came with the colour key, so that without alpha keys the result is
    // opaque.
    c.a = 1;
    if (!alphaKeys_.empty()) {
        auto [i, f] = Segment(alphaKeys_, time);
        c.a = f > 0 ? alphaKeys_[i].alpha + (alphaKeys_[i + 1].alpha - alphaKeys_[i].alpha) * f
                    : alphaKeys_[i].alpha;
    }
    return c;
}

Gradient Gradient::FromJson(const JsonView& json) {
    if (!json.IsObject()) json.Fail("a gradient {\"colorKeys\": [...], \"alphaKeys\": [...]}");
    std::vector<ColorKey> colors;
    if (json.Has("colorKeys"))
        for (const JsonView& key : json["colorKeys"].Items()) {
            ColorKey k{key["time"].Float(), key["color"].AsColor()};
            // Equal times are accepted and give a hard change of colour.
            if (!colors.empty() && k.time < colors.back().time)
                key.Fail("a key no earlier than the one before it");
            colors.push_back(k);
        }
    std::vector<AlphaKey> alphas;
    if (json.Has("alphaKeys"))
        for (const JsonView& key : json["alphaKeys"].Items()) {
            AlphaKey k{key["time"].Float(), key["alpha"].Float()};
            if (!alphas.empty() && k.time < alphas.back().time)
                key.Fail("a key no earlier than the one before it");
            alphas.push_back(k);
        }
    return Gradient(std::move(colors), std::move(alphas));
}

}  // namespace engine
