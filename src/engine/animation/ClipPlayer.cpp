/*
 * Moves one clip's time on with each Advance, writes the pose sampled there to the nodes, then
 * fires the events passed on the way.
 */
#include "engine/animation/ClipPlayer.h"

#include <algorithm>

#include "engine/animation/AnimationFields.h"
#include "engine/core/Node.h"

namespace engine {

void ClipPlayer::Fields(FieldBinder& b) {
    b.Field("clip", &ClipPlayer::clip);
    b.Field("playAutomatically", &ClipPlayer::playAutomatically);
    b.Field("speed", &ClipPlayer::speed);
    b.Check<ClipPlayer>("clip", [](const ClipPlayer& p) { return UnansweredEvent(p.node(), p.clip.get()); });
}

void ClipPlayer::Methods(MethodTable<ClipPlayer>& t) {
    t.Add("Play", &ClipPlayer::Play);
    t.Add("Stop", &ClipPlayer::Stop);
}

// Marks the run fresh so that the first Advance also counts events at time 0.
void ClipPlayer::Play() {
    if (!clip) return;
    playing_ = true;
    fresh_ = true;
    time_ = 0;
}

void ClipPlayer::Start() {
    if (playAutomatically) Play();
}

void ClipPlayer::Advance(float dt) {
    if (!playing_ || !clip) return;
    if (!targetSet_) {
        target_.SetRoot(node());
        targetSet_ = true;
    }
    double from = time_;
    // Playing backwards stops at 0, yet the player still counts as playing.
    time_ = std::max(0.0, time_ + static_cast<double>(dt) * speed);
    std::vector<PassedEvent> passed;
    if (time_ >= from) clip->PassedEvents(from, time_, fresh_, passed);
    fresh_ = false;
    Pose pose;
    clip->Sample(time_, pose);
    target_.Apply(pose);
    // Checked after sampling, so the clip's end pose is applied before it stops.
    if (!clip->loop && time_ >= clip->length) playing_ = false;

    // Names are copied and fired last: a called method may Play, Stop or replace the clip, and
    // nothing after it undoes that.
    std::vector<std::string> methods;
    for (const PassedEvent& e : passed) methods.push_back(e.event->method);
    FireEvents(methods);
}

}  // namespace engine
