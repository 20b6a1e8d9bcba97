/*
 * Turns keyframe tracks into poses and finds the events a playhead crosses, both from unwrapped
 * time in seconds. FromJson checks key order and length and sorts the events of clips read from
 * data, an order that sampling and event lookup then rely on. Both Sample overloads run
 * SampleTracks and differ only in how a track finds its pose entry. Only channels with keys are
 * written, so other values already in the pose stay. PassedEvents hands out pointers into the
 * clip's own events, valid while the clip lives unchanged.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {

// Needs at least one key, in time order. The two early returns leave only times strictly inside
// the track, so `next` is neither the first key nor the end, and `next - 1` exists. Keys at 1 and
// 3 with time 1.5 give f = 0.25.
template <class T, class Mix>
T Evaluate(const std::vector<TrackKey<T>>& keys, float time, Mix mix) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than `time`; where two inner keys share that time, the second
    // becomes `prev`, so the value jumps there.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const TrackKey<T>& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float f = span > 0 ? (time - prev->time) / span : 1;
    return mix(prev->value, next->value, f);
}

}  // namespace

void AnimationClip::Sample(double time, Pose& out) const {
    SampleTracks(time, [&out](const ClipTrack& track, size_t) -> PoseEntry& { return out[track.path]; });
}

void AnimationClip::Sample(double time, Pose& out, PoseSlots& slots) const {
    // The size test also catches slots filled for a clip with another number of tracks.
    if (slots.layout != out.Layout() || slots.at.size() != tracks.size()) {
        // Every entry made first, as an entry made shifts those after it, then each one's place.
        for (const ClipTrack& track : tracks) out.IndexOf(track.path);
        slots.at.clear();
        for (const ClipTrack& track : tracks) slots.at.push_back(out.IndexOf(track.path));
        // Read after the loops above, as entries they add may change the layout.
        slots.layout = out.Layout();
    }
    SampleTracks(time,
                 [&out, &slots](const ClipTrack&, size_t i) -> PoseEntry& { return out.At(slots.at[i]); });
}

template <class EntryOf>
void AnimationClip::SampleTracks(double time, EntryOf entryOf) const {
    // Guards for clips made in code: a time or length that is no use holds the first pose.
    const double len = length > 0 ? length : 0.0;
    if (!std::isfinite(time)) time = 0;
    // With length 2, time 5 samples at 1 when looping and at 2 when not; a looping clip at exactly
    // 2 is back at its first pose. Negative times hold at 0 either way.
    double t = loop && len > 0 ? std::fmod(std::max(time, 0.0), len) : std::clamp(time, 0.0, len);
    float at = static_cast<float>(t);
    for (size_t i = 0; i < tracks.size(); ++i) {
        const ClipTrack& track = tracks[i];
        PoseEntry& entry = entryOf(track, i);
        if (!track.position.empty())
            entry.position =
                Evaluate(track.position, at, [](Vec3 a, Vec3 b, float f) { return glm::mix(a, b, f); });
        if (!track.rotation.empty())
            entry.rotation = Evaluate(track.rotation, at, [](Quat a, Quat b, float f) {
                // Keeps the result a unit quaternion despite rounding.
                return glm::normalize(glm::slerp(a, b, f));
            });
        if (!track.scale.empty())
            entry.scale =
                Evaluate(track.scale, at, [](Vec3 a, Vec3 b, float f) { return glm::mix(a, b, f); });
        if (!track.alpha.empty())
            entry.alpha =
                Evaluate(track.alpha, at, [](float a, float b, float f) { return a + (b - a) * f; });
    }
}

void AnimationClip::PassedEvents(double from, double to, bool includeFrom,
                                 std::vector<PassedEvent>& out) const {
    // Backward steps fire nothing. A step with `to` equal to `from` goes on, as `includeFrom` can
    // still fire an event there.
    if (events.empty() || to < from) return;
    const double len = length;
    auto passes = [&](double at) { return (at > from || (includeFrom && at == from)) && at <= to; };
    size_t first = out.size();
    if (!loop) {
        // Held at the end: the playhead never goes past `length`.
        from = std::min(from, len);
        // Once both ends are clamped to `length` the range (from, to] is empty, so an event at the
        // end does not fire again on later steps.
        to = std::min(to, len);
        for (const AnimationEvent& e : events)
            if (passes(e.time)) out.push_back({e.time, &e});
        return;
    }
    // Loop k plays the clip over [k·length, (k+1)·length]; an event at `length` ends its loop. A step
    // over more loops than kMaxLoopsPerStep (a tiny clip or a huge speed set in code) fires the last
    // ones only, so that a frame's work stays bounded.
    double k1 = std::floor(to / len);
    // A zero length divides to infinity or NaN and ends here, before the cast to int.
    if (!std::isfinite(k1)) return;
    // Starts one loop before the one `from` lies in, because an event at `length` falls on the
    // start of the next loop. With length 2, events at 0.5 and 2, and a step from 1.5 to 4.75, k0
    // is 0 and k1 is 2; of the times 0.5, 2, 2.5, 4, 4.5 and 6, those from 2 to 4.5 pass.
    double k0 = std::max({0.0, std::floor(from / len) - 1, k1 - kMaxLoopsPerStep});
    const int loops = static_cast<int>(std::min(k1 - k0, static_cast<double>(kMaxLoopsPerStep)));
    for (int i = 0; i <= loops; ++i)
        for (const AnimationEvent& e : events)
            if (double at = (k0 + i) * len + e.time; passes(at)) out.push_back({at, &e});
    // Sorts only what this call appended; entries other clips put in `out` keep their places.
    std::stable_sort(out.begin() + static_cast<long>(first), out.end(),
                     [](const PassedEvent& a, const PassedEvent& b) { return a.at < b.at; });
}

AnimationClip AnimationClip::FromJson(const JsonView& json, std::string name) {
    if (!json.IsObject()) json.Fail("a clip {\"length\", \"loop\", \"tracks\", \"events\"}");
    json.ExpectKeys({"name", "length", "loop", "tracks", "events"}, "a clip");
    AnimationClip clip;
    clip.name = std::move(name);
    clip.loop = json.Bool("loop", false);
    // The latest key or event time so far, which sets or checks the length below.
    float last = 0;
    auto keyTime = [&](const JsonView& key) {
        float t = key[0].Float();
        if (t < 0) key[0].Fail("a key time of 0 or more");
        last = std::max(last, t);
        return t;
    };
    auto readKeys = [&](const JsonView& track, std::string_view channel, auto read, auto& keys) {
        if (!track.Has(channel)) return;
        for (const JsonView& key : track[channel].Items()) {
            if (!key.IsArray() || key.Size() != 2) key.Fail("a key [time, value]");
            float t = keyTime(key);
            // Equal times are accepted: two keys at one time make a jump.
            if (!keys.empty() && t < keys.back().time) key[0].Fail("key times in increasing order");
            keys.push_back({t, read(key[1])});
        }
    };
    if (json.Has("tracks"))
        for (const JsonView& t : json["tracks"].Items()) {
            t.ExpectKeys({"path", "position", "rotation", "scale", "alpha"}, "a track");
            ClipTrack track;
            track.path = t.String("path", "");
            readKeys(
                t, "position", [](const JsonView& v) { return v.AsVec3(); }, track.position);
            readKeys(
                t, "rotation", [](const JsonView& v) { return v.AsQuat(); }, track.rotation);
            readKeys(
                t, "scale", [](const JsonView& v) { return v.AsVec3(); }, track.scale);
            readKeys(
                t, "alpha", [](const JsonView& v) { return v.Float(); }, track.alpha);
            clip.tracks.push_back(std::move(track));
        }
    if (json.Has("events"))
        for (const JsonView& e : json["events"].Items()) {
            e.ExpectKeys({"time", "method"}, "an event");
            float t = e["time"].Float();
            if (t < 0) e["time"].Fail("a time of 0 or more");
            std::string method = e["method"].String();
            if (method.empty()) e["method"].Fail("a method name");
            last = std::max(last, t);
            clip.events.push_back({t, std::move(method)});
        }
    // The file may list events in any order; those at the same time keep their listed order.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    if (json.Has("length")) {
        clip.length = json["length"].Float();
        if (clip.length < kMinClipLength) json["length"].Fail("a length of at least 0.001 seconds");
        // Sampling wraps or clamps at the length, so a later key would never be reached.
        if (last > clip.length) json["length"].Fail("a length that covers every key and event");
    } else {
        clip.length = last > 0 ? last : 1;  // a single still pose lasts a second
        if (clip.length < kMinClipLength)
            json.Fail(
                "a clip at least 0.001 seconds long (its last key or event is earlier: give a \"length\")");
    }
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path) {
    JsonDocument doc = JsonDocument::Load(path);
    JsonView root = doc.Root();
    std::string name = root.String("name", "");
    // The name is read here because FromJson accepts that key but takes the name from its caller.
    return std::make_shared<AnimationClip>(FromJson(root, std::move(name)));
}

}  // namespace engine
