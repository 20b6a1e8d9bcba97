/*
 * Evaluates a float curve from its keys, and builds one from two points or from JSON. Evaluate
 * relies on keys sorted by time, which FromJson enforces and the constructor leaves to its caller.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Json.h"

namespace engine {

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope becomes 0 and the two keys form a step.
    // Linear(0, 1, 2, 5) gives slope 2; with both tangents equal to it, the cubic reduces to the
    // straight line.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Finds the first key strictly later than time. A numeric time that passes the returns above
    // lies strictly between the end keys, so this key exists and has one before it. With keys at
    // 0, 1, 1, 2 and time 1, the segment starts at the second key at 1: the later of equal keys
    // wins.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    float dt = b.time - a.time;
    // An infinite tangent holds the left key's value up to the next key (a stepped curve).
    if (dt <= 0 || !std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Hermite weights: h00 and h01 scale the values, h10 and h11 the slopes. Slopes are per unit
    // of time while s runs from 0 to 1, hence the factor dt below. At s = 0.5 the weights are 0.5,
    // 0.125, 0.5 and -0.125.
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Curve Curve::FromJson(const JsonView& json) {
    JsonView list = json.IsObject() ? json["keys"] : json;
    if (!list.IsArray()) json.Fail("a curve: an array of keys or {\"keys\": [...]}");
    std::vector<Keyframe> keys;
    for (const JsonView& key : list.Items()) {
        Keyframe k;
        if (key.IsArray()) {
            if (key.Size() != 2 && key.Size() != 4) key.Fail("a key [time, value] or [time, value, in, out]");
            k.time = key[0].Float();
            k.value = key[1].Float();
            if (key.Size() == 4) {
                k.inTangent = key[2].Float();
                k.outTangent = key[3].Float();
            }
        } else if (key.IsObject()) {
            k.time = key["time"].Float();
            k.value = key["value"].Float();
            k.inTangent = key.Float("inTangent", 0);
            k.outTangent = key.Float("outTangent", 0);
        } else {
            key.Fail("a key {\"time\", \"value\", \"inTangent\", \"outTangent\"} or [time, value]");
        }
        // Equal times pass, which lets a file write a step.
        if (!keys.empty() && k.time < keys.back().time) key.Fail("a key no earlier than the one before it");
        keys.push_back(k);
    }
    return Curve(std::move(keys));
}

}  // namespace engine
