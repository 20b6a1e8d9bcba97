/*
 * Remembers the node's parent and local place at Awake, shrinks and hides the node once it has no
 * parent, and puts it back on that parent when it is enabled again.
 */
#include "scenery/LeftBehind.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/data/FieldBinder.h"

namespace game {

void LeftBehind::Awake() {
    carrier_ = engine::Ref<engine::Node>(node().Parent());
    carried_ = node().LocalPosition();
}

void LeftBehind::OnEnable() {
    left_ = -1;
    if (!node().Parent() && carrier_) {
        node().SetParent(carrier_.Get(), false);
        node().SetLocalPosition(carried_);
    }
}

void LeftBehind::LateUpdate() {
    engine::Node& self = node();
    if (self.Parent()) {
        left_ = -1;
        return;
    }
    // The full scale is read once per release, since reading it every frame would compound the
    // shrinking. With Seconds at 0.25, the share is 0.6 after 0.1 s.
    if (left_ < 0) {
        left_ = 0;
        scale_ = self.LocalScale();
    }
    left_ += engine::Time::DeltaTime();
    const float share = 1 - std::clamp(left_ / std::max(Seconds, 1e-3f), 0.0f, 1.0f);
    self.SetLocalScale(scale_ * share);
    if (share <= 0) self.SetActive(false);
}

void LeftBehind::Fields(engine::FieldBinder& b) {
    b.Field("Seconds", &LeftBehind::Seconds);
}

}  // namespace game
