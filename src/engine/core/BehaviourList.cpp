#include "engine/core/BehaviourList.h"

#include <algorithm>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

template <class List, class T>
size_t IndexIn(const List& list, const T* item) {
    auto it = std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
    return static_cast<size_t>(it - list.begin());
}

}  // namespace

BehaviourList::~BehaviourList() {
    for (auto& list : lists_)
        for (Behaviour* b : list)
            if (b) b->listedIn_ = nullptr, b->listedFor_ = 0;
}

bool BehaviourList::Belongs(const Behaviour& b, size_t hook) const {
    if (!b.IsActiveAndEnabled() || !b.node().IsLive()) return false;
    return hook == Index(FrameHook::Start) ? !b.HasStarted() : (b.hooks_ >> hook & 1u) != 0;
}

bool BehaviourList::Listed(const Behaviour& b, size_t hook) const {
    return b.listedIn_ == this && (b.listedFor_ >> hook & 1u) != 0;
}

void BehaviourList::Mark(Behaviour& b, size_t hook, bool listed) {
    const auto bit = static_cast<uint8_t>(1u << hook);
    b.listedFor_ = static_cast<uint8_t>(listed ? b.listedFor_ | bit : b.listedFor_ & ~bit);
    b.listedIn_ = b.listedFor_ ? this : nullptr;
}

void BehaviourList::Refresh(Behaviour& b) {
    bool joining = false;
    for (size_t hook = 0; hook < kHooks; ++hook) {
        const bool listed = Listed(b, hook), belongs = Belongs(b, hook);
        if (listed == belongs) continue;
        if (walking_) {
            // The walk goes on over the lists as it began; they settle once the walk ends.
            changed_ = true;
            joining = joining || belongs;
        } else if (belongs) {
            Insert(b, hook);
        } else {
            Erase(b, hook);
        }
    }
    if (joining) joining_.emplace_back(b);
}

void BehaviourList::Moved(Node& node) {
    if (walking_) {
        changed_ = true;
        moved_.emplace_back(node);
        return;
    }
    TakeOut(node);
    PutBack(node);
}

void BehaviourList::TakeOut(Node& node) {
    std::vector<Behaviour*> moving;
    node.Visit([&](Node& n) {
        for (auto& b : n.Behaviours())
            if (b->listedIn_ == this) moving.push_back(b.get());
    });
    for (Behaviour* b : moving)
        for (size_t hook = 0; hook < kHooks; ++hook)
            if (Listed(*b, hook)) Erase(*b, hook);
}

void BehaviourList::PutBack(Node& node) {
    node.Visit([&](Node& n) {
        for (auto& b : n.Behaviours()) Refresh(*b);
    });
}

void BehaviourList::Forget(Behaviour& b) {
    if (b.listedIn_ != this) return;
    for (size_t hook = 0; hook < kHooks; ++hook) {
        if (!Listed(b, hook)) continue;
        auto& list = lists_[hook];
        auto it = std::find(list.begin(), list.end(), &b);
        if (walking_) {
            *it = nullptr;
            changed_ = true;
        } else {
            list.erase(it);
        }
    }
    b.listedIn_ = nullptr;
    b.listedFor_ = 0;
}

/// The place of `b` in hierarchy order, from the scene down: the scene's place among the open ones,
/// then at each node the place of the next one down among its parent's behaviours and children
/// (behaviours first), ending with the place of `b` among its node's behaviours.
void BehaviourList::KeyOf(const Behaviour& b, std::vector<size_t>& key) const {
    key.clear();
    const Node* node = &b.node();
    key.push_back(IndexIn(node->Behaviours(), &b));
    for (; node->Parent(); node = node->Parent())
        key.push_back(node->Parent()->Behaviours().size() + IndexIn(node->Parent()->Children(), node));
    key.push_back(IndexIn(node->GetScene()->Roots(), node));
    key.push_back(node->GetScene() == &scenes_.PersistentScene() ? 1 : 0);
    std::reverse(key.begin(), key.end());
}

void BehaviourList::Insert(Behaviour& b, size_t hook) {
    Mark(b, hook, true);
    auto& list = lists_[hook];
    KeyOf(b, key_);
    auto before = [this](Behaviour* other) {
        KeyOf(*other, otherKey_);
        return key_ < otherKey_;
    };
    // Most join at the end: a scene waking, a node made and given its behaviours.
    if (list.empty() || !before(list.back())) {
        list.push_back(&b);
        return;
    }
    auto at =
        std::partition_point(list.begin(), list.end(), [&](Behaviour* other) { return !before(other); });
    list.insert(at, &b);
}

void BehaviourList::Erase(Behaviour& b, size_t hook) {
    Mark(b, hook, false);
    auto& list = lists_[hook];
    list.erase(std::find(list.begin(), list.end(), &b));
}

void BehaviourList::Settle() {
    changed_ = false;
    std::vector<Ref<Behaviour>> joining = std::move(joining_);
    joining_.clear();
    std::vector<Ref<Node>> moved = std::move(moved_);
    moved_.clear();
    for (size_t hook = 0; hook < kHooks; ++hook)
        std::erase_if(lists_[hook], [this, hook](Behaviour* b) {
            if (!b) return true;
            if (Belongs(*b, hook)) return false;
            Mark(*b, hook, false);
            return true;
        });
    // The nodes moved during the walk leave the lists, all of them before any goes back, so that
    // the lists are in order again for each to find its new place.
    for (const Ref<Node>& ref : moved)
        if (Node* node = ref.Get()) TakeOut(*node);
    for (const Ref<Node>& ref : moved)
        if (Node* node = ref.Get()) PutBack(*node);
    for (const Ref<Behaviour>& ref : joining)
        if (Behaviour* b = ref.Get())
            for (size_t hook = 0; hook < kHooks; ++hook)
                if (!Listed(*b, hook) && Belongs(*b, hook)) Insert(*b, hook);
}

}  // namespace engine
