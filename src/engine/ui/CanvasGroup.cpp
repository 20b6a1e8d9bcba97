/*
 * Answers what the groups on a node and its ancestors add up to, walking from the node upwards.
 * Alphas multiply along the way, while for the two switches a single group that is off decides. A
 * group that ignores its parents still counts itself before the walk ends.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include "engine/data/FieldBinder.h"

#include "engine/core/Node.h"

namespace engine {

namespace {

// Visits the enabled groups from `node` upwards, stopping after one that ignores its parents or when
// `visit` returns false.
template <class Visit>
void ForGroups(const Node& node, Visit visit) {
    for (const Node* n = &node; n; n = n->Parent()) {
        // A disabled group answers true and is passed over, its ignoreParentGroups included.
        const bool goOn = n->EachOf<CanvasGroup>(
            [&visit](CanvasGroup& g) { return !g.enabled() || (visit(g) && !g.ignoreParentGroups); });
        if (!goOn) return;
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const Node& node) {
    float alpha = 1;
    // The loop's condition does the work: groups of 0.5 on the node and 0.5 on its parent give
    // 0.25.
    for (const Node* n = &node; n && MultiplyAlphasOn(*n, alpha); n = n->Parent()) {
    }
    return alpha;
}

bool CanvasGroup::MultiplyAlphasOn(const Node& node, float& alpha) {
    return node.EachOf<CanvasGroup>([&alpha](CanvasGroup& g) {
        if (!g.enabled()) return true;
        alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
        return !g.ignoreParentGroups;
    });
}

bool CanvasGroup::InteractableAt(const Node& node) {
    bool on = true;
    // The assignment is meant: it stores the switch and also returns it, so the first group that
    // is off ends the walk with `on` false.
    ForGroups(node, [&](const CanvasGroup& g) { return on = g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const Node& node) {
    bool on = true;
    ForGroups(node, [&](const CanvasGroup& g) { return on = g.blocksRaycasts; });
    return on;
}

void CanvasGroup::Fields(FieldBinder& b) {
    b.Field("alpha", &CanvasGroup::alpha);
    b.Field("interactable", &CanvasGroup::interactable);
    b.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    b.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
