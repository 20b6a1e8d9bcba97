/*
 * Publishes AnimationAction's event lists and handler methods under string names, so that they can
 * be looked up by name.
 */
#include "scenery/AnimationAction.h"

#include "engine/data/FieldBinder.h"

namespace game {

void AnimationAction::Fields(engine::FieldBinder& b) {
    b.Field("OnAttack", &AnimationAction::OnAttack);
    b.Field("OnFootL", &AnimationAction::OnFootL);
    b.Field("OnFootR", &AnimationAction::OnFootR);
    b.Field("OnStartSpec", &AnimationAction::OnStartSpec);
    b.Field("OnEndSpec", &AnimationAction::OnEndSpec);
}

void AnimationAction::Methods(engine::MethodTable<AnimationAction>& t) {
    // The strings are separate from the C++ identifiers: renaming a method leaves its key as it
    // is.
    t.Add("StartSpec", &AnimationAction::StartSpec);
    t.Add("EndSpec", &AnimationAction::EndSpec);
    t.Add("Attack", &AnimationAction::Attack);
    t.Add("Hit", &AnimationAction::Hit);
    t.Add("FootL", &AnimationAction::FootL);
    t.Add("FootR", &AnimationAction::FootR);
}

}  // namespace game
