/*
 * Copies the configured speed onto the neighbouring animator when the object wakes, and publishes
 * by name the methods that fire the wired event lists. A call by one of those names goes straight
 * to Invoke on its list, and no state is kept between calls.
 */
#include "scenery/AnimatorSettings.h"

#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"

namespace game {

engine::Animator* AnimatorSettings::Animator() const {
    return node().Get<engine::Animator>();
}

void AnimatorSettings::Awake() {
    // A Speed changed after Awake does not reach the animator from here.
    if (engine::Animator* animator = Animator()) animator->speed = Speed;
}

void AnimatorSettings::Fields(engine::FieldBinder& b) {
    b.Field("Speed", &AnimatorSettings::Speed);
    b.Field("OnStart", &AnimatorSettings::OnStart);
    b.Field("OnEnd", &AnimatorSettings::OnEnd);
    b.Field("OnStartLeftHand", &AnimatorSettings::OnStartLeftHand);
    b.Field("OnEndLeftHand", &AnimatorSettings::OnEndLeftHand);
    b.Field("OnStartRightHand", &AnimatorSettings::OnStartRightHand);
    b.Field("OnEndRightHand", &AnimatorSettings::OnEndRightHand);
}

void AnimatorSettings::Methods(engine::MethodTable<AnimatorSettings>& t) {
    t.Add("StartAttack", &AnimatorSettings::StartAttack);
    t.Add("EndAttack", &AnimatorSettings::EndAttack);
    t.Add("StartAttackLeftHand", &AnimatorSettings::StartAttackLeftHand);
    t.Add("EndAttackLeftHand", &AnimatorSettings::EndAttackLeftHand);
    t.Add("StartAttackRightHand", &AnimatorSettings::StartAttackRightHand);
    t.Add("EndAttackRightHand", &AnimatorSettings::EndAttackRightHand);
}

}  // namespace game
