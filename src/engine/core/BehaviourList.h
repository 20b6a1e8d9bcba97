#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class Node;
class SceneManager;

/// The frame's walks over behaviours: Start for those not started yet, then FixedUpdate, Update and
/// LateUpdate for the types that have them.
enum class FrameHook { Start, FixedUpdate, Update, LateUpdate };

/// The behaviours the frame calls: enabled, awoken, not being destroyed and on an active node of a live
/// open scene, one list per hook, each in hierarchy order (the open scenes in order, each depth first, a
/// node's behaviours before its children). The lists change as behaviours are enabled, disabled,
/// activated, started, moved or destroyed, so the frame never walks the tree to find them.
class BehaviourList {
  public:
    explicit BehaviourList(SceneManager& scenes) : scenes_(scenes) {}
    ~BehaviourList();
    BehaviourList(const BehaviourList&) = delete;
    BehaviourList& operator=(const BehaviourList&) = delete;

    /// Calls `f` for each behaviour listed for `hook` as the walk starts, in order, skipping those
    /// destroyed since. What changes during the walk shows in the lists once it ends.
    template <class F>
    void Each(FrameHook hook, F&& f) {
        Walk walk(*this);
        const std::vector<Behaviour*>& list = lists_[Index(hook)];
        const size_t count = list.size();  // nothing is added or moved during a walk
        for (size_t i = 0; i < count; ++i)
            if (Behaviour* b = list[i]) f(*b);
    }
    /// The behaviours listed for `hook`, in order (between walks).
    const std::vector<Behaviour*>& Listed(FrameHook hook) const { return lists_[Index(hook)]; }

    /// Takes `b` in or out after a change of its state or its node's.
    void Refresh(Behaviour& b);
    /// `node` has moved in the hierarchy: the behaviours under it take their new places.
    void Moved(Node& node);
    /// `b` is going away.
    void Forget(Behaviour& b);

  private:
    static constexpr size_t kHooks = 4;
    static constexpr size_t Index(FrameHook hook) { return static_cast<size_t>(hook); }
    struct Walk {
        explicit Walk(BehaviourList& list) : list(list) { ++list.walking_; }
        ~Walk() {
            if (--list.walking_ == 0 && list.changed_) list.Settle();
        }
        BehaviourList& list;
    };
    bool Belongs(const Behaviour& b, size_t hook) const;
    bool Listed(const Behaviour& b, size_t hook) const;
    void Mark(Behaviour& b, size_t hook, bool listed);
    void Insert(Behaviour& b, size_t hook);
    void Erase(Behaviour& b, size_t hook);
    void Settle();
    void TakeOut(Node& node);  // the behaviours under `node` leave every list
    void PutBack(Node& node);  // and each joins the lists it belongs in, at its place
    void KeyOf(const Behaviour& b, std::vector<size_t>& key) const;

    SceneManager& scenes_;
    std::array<std::vector<Behaviour*>, kHooks> lists_;  // during a walk, a destroyed one leaves a null
    std::vector<Ref<Behaviour>> joining_;                // refreshed during a walk into some list
    int walking_ = 0;
    bool changed_ = false;          // during a walk: the lists need settling once it ends
    std::vector<Ref<Node>> moved_;  // during a walk: the nodes moved, to take their new places after it
    std::vector<size_t> key_, otherKey_;
};

}  // namespace engine
