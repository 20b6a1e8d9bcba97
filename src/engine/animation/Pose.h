#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Node.h"

namespace engine {

/// The animated channels of one node; a channel left empty is not animated.
struct PoseEntry {
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    std::optional<Vec3> scale;
    std::optional<float> alpha;  // the opacity of the node's canvas group
};

/// Local transforms by node path relative to the animated root ("" is the root itself).
using Pose = std::map<std::string, PoseEntry, std::less<>>;

/// Empties every entry of `pose` but keeps the entries: an empty entry animates nothing, and a pose
/// filled again each frame with the same paths makes no new ones.
void Unset(Pose& pose);

/// The nodes a pose is written to: paths under `root`, resolved when first needed and again while
/// missing (a node added later is found); missing paths are skipped.
class PoseTarget {
  public:
    PoseTarget() = default;
    explicit PoseTarget(Node& root) : root_(root) {}
    void SetRoot(Node& root) {
        root_ = Ref<Node>(root);
        nodes_.clear();
    }
    Node* Resolve(std::string_view path);
    /// The node's local transform now, every channel set (empty when the path is missing; the opacity
    /// only when the node has a canvas group).
    PoseEntry Current(std::string_view path);
    void Apply(const Pose& pose);

  private:
    Ref<Node> root_;
    std::map<std::string, Ref<Node>, std::less<>> nodes_;
};

/// Blends `over` onto `base` by `weight` in [0, 1], touching only channels `over` animates; a channel
/// `base` lacks starts from the node's current value (layers).
void Overlay(Pose& base, const Pose& over, float weight, PoseTarget& target);
/// Cross-fades from `from` to `to` by `weight`: every channel of either; a channel one side lacks is
/// the node's current value on that side (transitions, blend trees).
void Crossfade(Pose& from, const Pose& to, float weight, PoseTarget& target);

}  // namespace engine
