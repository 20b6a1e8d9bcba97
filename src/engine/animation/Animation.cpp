#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

void AnimatedBehaviour::OnEnable() {
    App::Current().Get<Animation>().Add(*this);
}

void AnimatedBehaviour::OnDisable() {
    if (App* app = App::TryCurrent())
        if (Animation* animation = app->Find<Animation>()) animation->Remove(*this);
}

void AnimatedBehaviour::FireEvents(const std::vector<std::string>& methods) {
    Ref<AnimatedBehaviour> self(this);
    for (const std::string& method : methods) {
        if (!self) return;
        if (node().Invoke(method) || !self) continue;
        if (unanswered_.insert(method).second)
            Log::Line("animation event '" + method + "' on '" + node().Path() +
                      "': no behaviour has this method");
    }
}

void Animation::Add(AnimatedBehaviour& animated) {
    if (std::find(animated_.begin(), animated_.end(), &animated) == animated_.end())
        animated_.emplace_back(animated);
}

void Animation::Remove(AnimatedBehaviour& animated) {
    std::erase_if(animated_, [&](const Ref<AnimatedBehaviour>& r) { return r == &animated || !r; });
}

void Animation::Animate(float dt) {
    // A snapshot: events may enable, disable or destroy animators while others advance.
    auto animated = animated_;
    for (auto& ref : animated)
        if (AnimatedBehaviour* a = ref.Get(); a && a->IsActiveAndEnabled()) a->Advance(dt);
}

}  // namespace engine
