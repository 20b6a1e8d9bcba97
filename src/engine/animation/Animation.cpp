/*
 * Ties animators to the frame: enabling one registers it with the animation phase, which advances
 * the registered ones, and each then calls its clip events' methods on its own node.
 */
#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

void AnimatedBehaviour::OnEnable() {
    animation_.Join(*this);
}

void AnimatedBehaviour::OnDisable() {
    animation_.Leave(*this);
}

void AnimatedBehaviour::FireEvents(const std::vector<std::string>& methods) {
    Ref<AnimatedBehaviour> self(this);
    for (const std::string& method : methods) {
        if (!self) return;
        // The method may have destroyed this behaviour, so `self` is tested before node() is used
        // again for the log.
        if (node().Invoke(method) || !self) continue;
        if (unanswered_.insert(method).second)
            Log::Line("animation event '" + method + "' on '" + node().Path() +
                      "': no behaviour has this method");
    }
}

void Animation::Animate(float dt) {
    // A snapshot: events may enable, disable or destroy animators while others advance.
    for (auto& ref : List<AnimatedBehaviour>().Snapshot())
        if (AnimatedBehaviour* a = ref.Get(); a && a->IsActiveAndEnabled()) a->Advance(dt);
}

}  // namespace engine
