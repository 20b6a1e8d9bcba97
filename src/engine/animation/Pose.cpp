/*
 * Keeps poses as arrays sorted by path, blends them and writes them to nodes. Overlay and
 * Crossfade change their first pose in place, and ask the PoseTarget for a node's current values
 * where one side lacks a channel. Apply then writes the channels that are set. PoseTarget
 * remembers the nodes it has found, by path and by place in the pose applied last, so repeated
 * frames need few searches.
 */
#include "engine/animation/Pose.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/CanvasGroup.h"

namespace engine {

size_t Pose::IndexOf(std::string_view path) {
    // Clips list their tracks in path order, so the entry after the last one found is tried first.
    if (next_ < entries_.size() && entries_[next_].first == path) return next_++;
    auto at = std::lower_bound(entries_.begin(), entries_.end(), path,
                               [](const Entry& e, std::string_view p) { return e.first < p; });
    if (at == entries_.end() || at->first != path) {
        // Inserting moves later entries: with "a" and "c" held, "b" takes index 1 and "c" goes to
        // 2. Indices and references taken earlier may then be wrong, which the new layout number
        // tells their holders.
        at = entries_.emplace(at, std::string(path), PoseEntry{});
        layout_ = ++layouts_;
    }
    // After the last entry this equals the size, so the next call falls through to the search.
    next_ = static_cast<size_t>(at - entries_.begin()) + 1;
    return next_ - 1;
}

// Adds and removes no entry, so the layout number stays and places found earlier still hold.
void Unset(Pose& pose) {
    for (auto& [path, entry] : pose) entry = PoseEntry{};
}

// A remembered node that is gone is looked up again and its entry renewed. A path that is not
// found is not recorded, so it is searched for on each call.
Node* PoseTarget::Resolve(std::string_view path) {
    Node* root = root_.Get();
    if (!root) return nullptr;
    auto it = std::lower_bound(nodes_.begin(), nodes_.end(), path,
                               [](const auto& known, std::string_view p) { return known.first < p; });
    const bool listed = it != nodes_.end() && it->first == path;
    if (listed)
        if (Node* node = it->second.Get()) return node;
    Node* node = root->Find(path);
    if (node && listed) it->second = Ref<Node>(node);
    if (node && !listed) nodes_.emplace(it, std::string(path), Ref<Node>(node));
    return node;
}

PoseEntry PoseTarget::Current(std::string_view path) {
    Node* node = Resolve(path);
    if (!node) return {};
    std::optional<float> alpha;
    if (auto* group = node->Get<CanvasGroup>()) alpha = group->alpha;
    return {node->LocalPosition(), node->LocalRotation(), node->LocalScale(), alpha};
}

void PoseTarget::Apply(const Pose& pose) {
    // A pose of the layout applied last finds each node where it was found then. Otherwise the pose
    // and the nodes found are both in path order: one pass over the two finds each node without a
    // search from the top.
    const bool sameLayout = pose.Layout() == appliedLayout_;
    if (!sameLayout) {
        applied_.assign(pose.size(), Ref<Node>());
        appliedLayout_ = pose.Layout();
    }
    size_t known = 0;  // an index: a node found on the way joins the list before it
    size_t index = 0;
    for (auto& [path, entry] : pose) {
        Ref<Node>& kept = applied_[index++];
        // An empty entry leaves `kept` unset; if a later pose of the same layout animates it,
        // Resolve finds the node then.
        if (!entry.position && !entry.rotation && !entry.scale && !entry.alpha) continue;
        Node* node = kept.Get();
        if (!node && !sameLayout) {
            // With "A" and "C" known and a pose of "A", "B", "C", the walk stops at "C" while
            // looking for "B". Resolve inserts "B" at that index, and the walk then steps past it
            // to "C".
            if (known >= nodes_.size() || nodes_[known].first != path)
                while (known < nodes_.size() && nodes_[known].first < path) ++known;
            node =
                known < nodes_.size() && nodes_[known].first == path ? nodes_[known].second.Get() : nullptr;
        }
        if (!node) node = Resolve(path);
        if (!node) continue;
        if (kept.Get() != node) kept = Ref<Node>(node);
        if (entry.position) node->SetLocalPosition(*entry.position);
        if (entry.rotation) node->SetLocalRotation(*entry.rotation);
        if (entry.scale) node->SetLocalScale(*entry.scale);
        if (entry.alpha)
            if (auto* group = node->Get<CanvasGroup>()) group->alpha = *entry.alpha;
    }
}

namespace {

// Without a base value it starts from the current one. If that is missing too, it starts from
// `over`, so the result is `over` at any weight.
template <class T, class Mix>
void MixChannel(std::optional<T>& base, const std::optional<T>& over, const std::optional<T>& current,
                float weight, Mix mix) {
    if (!over) return;
    if (!base) base = current ? *current : *over;
    base = mix(*base, *over, weight);
}

Vec3 MixVec(Vec3 a, Vec3 b, float w) {
    return glm::mix(a, b, w);
}
float MixFloat(float a, float b, float w) {
    return a + (b - a) * w;
}
Quat MixQuat(Quat a, Quat b, float w) {
    return glm::normalize(glm::slerp(a, b, w));  // glm's slerp takes the short way round
}

}  // namespace

void Overlay(Pose& base, const Pose& over, float weight, PoseTarget& target) {
    for (auto& [path, entry] : over) {
        PoseEntry& b = base[path];
        bool needsCurrent = (entry.position && !b.position) || (entry.rotation && !b.rotation) ||
                            (entry.scale && !b.scale) || (entry.alpha && !b.alpha);
        // Looked up only when a channel is missing, since it has to resolve the node.
        PoseEntry current = needsCurrent ? target.Current(path) : PoseEntry{};
        MixChannel(b.position, entry.position, current.position, weight, MixVec);
        MixChannel(b.rotation, entry.rotation, current.rotation, weight, MixQuat);
        MixChannel(b.scale, entry.scale, current.scale, weight, MixVec);
        MixChannel(b.alpha, entry.alpha, current.alpha, weight, MixFloat);
    }
}

// `towards` is overwritten first, so it must be a different pose from `from`. A position x of 4
// that only `from` has, with the node at 0 and a weight of 0.25, gives 3.
void Crossfade(Pose& from, const Pose& to, float weight, PoseTarget& target, Pose& towards) {
    // Channels only `from` animates fade towards the node's current value.
    towards = to;
    for (auto& [path, entry] : from) {
        PoseEntry& t = towards[path];
        if ((entry.position && !t.position) || (entry.rotation && !t.rotation) || (entry.scale && !t.scale) ||
            (entry.alpha && !t.alpha)) {
            PoseEntry current = target.Current(path);
            // With no current value the channel fades towards itself, so it holds still.
            if (entry.position && !t.position)
                t.position = current.position ? current.position : entry.position;
            if (entry.rotation && !t.rotation)
                t.rotation = current.rotation ? current.rotation : entry.rotation;
            if (entry.scale && !t.scale) t.scale = current.scale ? current.scale : entry.scale;
            if (entry.alpha && !t.alpha) t.alpha = current.alpha ? current.alpha : entry.alpha;
        }
    }
    // `towards` now has every channel of both poses; those `from` lacks start from the node's
    // current value inside Overlay.
    Overlay(from, towards, weight, target);
}

}  // namespace engine
