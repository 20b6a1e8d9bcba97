#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourType.h"
#include "engine/core/EventList.h"

namespace engine {
class Animator;
class FieldBinder;
}  // namespace engine

namespace game {

/// Sets the playback speed of the animator beside it, and relays the strike clips' events to event
/// lists wired in the scene.
class AnimatorSettings : public engine::Behaviour {
  public:
    float Speed = 1;
    engine::EventList OnStart;
    engine::EventList OnEnd;
    engine::EventList OnStartLeftHand;
    engine::EventList OnEndLeftHand;
    engine::EventList OnStartRightHand;
    engine::EventList OnEndRightHand;

    /// The animator on the same node (null when there is none).
    engine::Animator* Animator() const;

    void Awake() override;

    void StartAttack() { OnStart.Invoke(); }
    void EndAttack() { OnEnd.Invoke(); }
    void StartAttackLeftHand() { OnStartLeftHand.Invoke(); }
    void EndAttackLeftHand() { OnEndLeftHand.Invoke(); }
    void StartAttackRightHand() { OnStartRightHand.Invoke(); }
    void EndAttackRightHand() { OnEndRightHand.Invoke(); }

    static void Fields(engine::FieldBinder& b);
    static void Methods(engine::MethodTable<AnimatorSettings>& t);
};

}  // namespace game
