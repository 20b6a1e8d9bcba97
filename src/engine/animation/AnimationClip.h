#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Pose.h"
#include "engine/data/Json.h"

namespace engine {

template <class T>
struct TrackKey {
    float time;  // seconds from the clip's start
    T value;
};

/// Keyframed local transform of one node, by path from the animated root, and the opacity of the
/// node's canvas group. Positions, scales and opacities are interpolated linearly, rotations
/// spherically; before the first key and after the last the nearest key holds.
struct ClipTrack {
    std::string path;
    std::vector<TrackKey<Vec3>> position;
    std::vector<TrackKey<Quat>> rotation;
    std::vector<TrackKey<Vec3>> scale;
    std::vector<TrackKey<float>> alpha;
};

/// At `time` seconds into the clip the named parameterless method is called on the behaviours of
/// the animating object.
struct AnimationEvent {
    float time;
    std::string method;
};

/// A fired event: when it happened on the unwrapped clip time (seconds), and which.
struct PassedEvent {
    double at;
    const AnimationEvent* event;
};

/// The shortest clip a file may hold, in seconds: a looping clip passes a loop per this much play.
inline constexpr float kMinClipLength = 0.001f;
/// The most loops of a clip whose events one step fires.
inline constexpr int kMaxLoopsPerStep = 100;

/// A clip: tracks, events, a length in seconds and whether it loops.
class AnimationClip {
  public:
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<AnimationEvent> events;  // in time order

    /// Adds the pose at `time` seconds (unwrapped: wrapped when looping, held at the ends otherwise).
    void Sample(double time, Pose& out) const;
    /// The same, each track's entry found through `slots` (kept by the caller for this clip and pose),
    /// which are found again when the pose holds other paths. The clip's tracks stay as they are.
    void Sample(double time, Pose& out, PoseSlots& slots) const;
    /// Appends, in time order, every event the playhead passes moving forward from `from` to `to`
    /// (unwrapped seconds): those in (from, to], and with `includeFrom` those at `from` too. Each
    /// loop passed counts; a clip that does not loop holds at its end, so its last events fire once.
    void PassedEvents(double from, double to, bool includeFrom, std::vector<PassedEvent>& out) const;

    /// A clip from JSON (see the controller file format in AnimatorController.h).
    static AnimationClip FromJson(const JsonView& json, std::string name);
    /// A clip file whose root is one clip; throws DataError.
    static std::shared_ptr<const AnimationClip> Load(const std::string& path);

  private:
    template <class EntryOf>
    void SampleTracks(double time, EntryOf entryOf) const;
};

}  // namespace engine
