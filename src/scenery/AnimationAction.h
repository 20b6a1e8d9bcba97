#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourType.h"
#include "engine/core/EventList.h"

namespace engine {
class FieldBinder;
}

namespace game {

/// Relays the fighter's and enemies' clip events, by their fixed names, to event lists wired in the scene.
class AnimationAction : public engine::Behaviour {
  public:
    engine::EventList OnAttack;
    engine::EventList OnFootL;
    engine::EventList OnFootR;
    engine::EventList OnStartSpec;
    engine::EventList OnEndSpec;

    void StartSpec() { OnStartSpec.Invoke(); }
    void EndSpec() { OnEndSpec.Invoke(); }
    void Attack() { OnAttack.Invoke(); }
    void Hit() { OnAttack.Invoke(); }  // strike clips call it "Hit"; it runs the attack list
    void FootL() { OnFootL.Invoke(); }
    void FootR() { OnFootR.Invoke(); }

    static void Fields(engine::FieldBinder& b);
    static void Methods(engine::MethodTable<AnimationAction>& t);
};

}  // namespace game
