#pragma once

#include <memory>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Pose.h"
#include "engine/core/BehaviourType.h"

namespace engine {

class FieldBinder;

/// The simple clip player: plays one clip on its node (poses by path, events on this node's
/// behaviours), looping or once as the clip says. With `playAutomatically` it starts when the
/// behaviour starts.
class ClipPlayer : public AnimatedBehaviour {
  public:
    /// Designer fields: "clip" (see AnimationFields.h), "playAutomatically", "speed".
    static void Fields(FieldBinder& b);
    static void Methods(MethodTable<ClipPlayer>& t);

    std::shared_ptr<const AnimationClip> clip;  // the default clip
    bool playAutomatically = true;
    float speed = 1;

    /// Plays the default clip from its start (again, if it is playing); events at time 0 fire.
    void Play();
    /// Stops where it is; the pose stays.
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    /// Seconds since Play, counting loops.
    double Time() const { return time_; }

    void Start() override;
    void Advance(float dt) override;

  private:
    bool playing_ = false;
    bool fresh_ = false;
    double time_ = 0;
    PoseTarget target_;
    bool targetSet_ = false;
};

}  // namespace engine
