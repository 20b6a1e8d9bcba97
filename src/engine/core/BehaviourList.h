#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class Node;
class SceneManager;

/// The behaviours the frame calls: enabled, awoken, not being destroyed and on an active node of a live
/// open scene, in hierarchy order (the open scenes in order, each depth first, a node's behaviours
/// before its children). It changes as they are enabled, disabled, activated, moved or destroyed, so
/// the frame never walks the tree to find them.
class BehaviourList {
  public:
    explicit BehaviourList(SceneManager& scenes) : scenes_(scenes) {}
    ~BehaviourList();
    BehaviourList(const BehaviourList&) = delete;
    BehaviourList& operator=(const BehaviourList&) = delete;

    /// Calls `f` for each behaviour listed as the walk starts, in order, skipping those destroyed since.
    /// What changes during the walk shows in the list once it ends.
    template <class F>
    void Each(F&& f) {
        Walk walk(*this);
        const size_t count = list_.size();  // nothing is added or moved during a walk
        for (size_t i = 0; i < count; ++i)
            if (Behaviour* b = list_[i]) f(*b);
    }
    /// The behaviours listed, in order (between walks).
    const std::vector<Behaviour*>& Listed() const { return list_; }

    /// Takes `b` in or out after a change of its state or its node's.
    void Refresh(Behaviour& b);
    /// `node` has moved in the hierarchy: the behaviours under it take their new places.
    void Moved(Node& node);
    /// `b` is going away.
    void Forget(Behaviour& b);

  private:
    struct Walk {
        explicit Walk(BehaviourList& list) : list(list) { ++list.walking_; }
        ~Walk() {
            if (--list.walking_ == 0 && list.changed_) list.Settle();
        }
        BehaviourList& list;
    };
    bool Belongs(const Behaviour& b) const;
    void Insert(Behaviour& b);
    void Erase(Behaviour& b);
    void Settle();
    void Rebuild();
    void KeyOf(const Behaviour& b, std::vector<size_t>& key) const;

    SceneManager& scenes_;
    std::vector<Behaviour*> list_;         // during a walk, a destroyed one leaves a null behind
    std::vector<Ref<Behaviour>> joining_;  // refreshed during a walk while not listed
    int walking_ = 0;
    bool changed_ = false;  // during a walk: the list needs settling once it ends
    bool moved_ = false;    // during a walk: a node moved, so the order is found again
    std::vector<size_t> key_, otherKey_;
};

}  // namespace engine
