#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

/// The animated channels of one node; a channel left empty is not animated.
struct PoseEntry {
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    std::optional<Vec3> scale;
    std::optional<float> alpha;  // the opacity of the node's canvas group
};

/// Local transforms by node path relative to the animated root ("" is the root itself), in path
/// order. Held in one array rather than a tree: a pose is walked whole several times a frame.
class Pose {
  public:
    using Entry = std::pair<std::string, PoseEntry>;
    /// The entry of `path`, made empty when missing.
    PoseEntry& operator[](std::string_view path) { return entries_[IndexOf(path)].second; }
    /// The place of `path`'s entry in path order, the entry made empty when missing.
    size_t IndexOf(std::string_view path);
    /// The entry at `index` in path order.
    PoseEntry& At(size_t index) { return entries_[index].second; }
    /// Names the paths the pose holds: a new number whenever an entry is added, the same in a copy, so
    /// that two poses with the same number hold the same paths at the same places.
    uint64_t Layout() const { return layout_; }
    std::vector<Entry>::iterator begin() { return entries_.begin(); }
    std::vector<Entry>::iterator end() { return entries_.end(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }

  private:
    std::vector<Entry> entries_;
    size_t next_ = 0;      // the entry after the one found last: a pose is mostly filled in path order
    uint64_t layout_ = 0;  // 0: no entries
    static inline uint64_t layouts_ = 0;
};

/// Where a clip's tracks are in a pose, track by track, while the pose holds the paths it held when
/// they were found (its Layout): kept by whoever samples the same clip into its poses frame after frame.
struct PoseSlots {
    uint64_t layout = std::numeric_limits<uint64_t>::max();
    std::vector<size_t> at;
};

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
        appliedLayout_ = std::numeric_limits<uint64_t>::max();
        applied_.clear();
    }
    Node* Resolve(std::string_view path);
    /// The node's local transform now, every channel set (empty when the path is missing; the opacity
    /// only when the node has a canvas group).
    PoseEntry Current(std::string_view path);
    void Apply(const Pose& pose);

  private:
    Ref<Node> root_;
    std::vector<std::pair<std::string, Ref<Node>>> nodes_;  // in path order
    // The node of each entry of the pose last applied, as found then, while poses keep its layout.
    uint64_t appliedLayout_ = std::numeric_limits<uint64_t>::max();
    std::vector<Ref<Node>> applied_;
};

/// Blends `over` onto `base` by `weight` in [0, 1], touching only channels `over` animates; a channel
/// `base` lacks starts from the node's current value (layers).
void Overlay(Pose& base, const Pose& over, float weight, PoseTarget& target);
/// Cross-fades from `from` to `to` by `weight`: every channel of either; a channel one side lacks is
/// the node's current value on that side (transitions, blend trees). `scratch` is room for the work,
/// kept by the caller so that a fade each frame makes no new entries.
void Crossfade(Pose& from, const Pose& to, float weight, PoseTarget& target, Pose& scratch);

}  // namespace engine
