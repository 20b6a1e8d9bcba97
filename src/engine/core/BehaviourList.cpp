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
    for (Behaviour* b : list_)
        if (b) b->listedIn_ = nullptr;
}

bool BehaviourList::Belongs(const Behaviour& b) const {
    return b.IsActiveAndEnabled() && b.node().IsLive();
}

void BehaviourList::Refresh(Behaviour& b) {
    const bool listed = b.listedIn_ == this, belongs = Belongs(b);
    if (listed == belongs) return;
    if (walking_) {
        // The walk goes on over the list as it began; the list settles once the walk ends.
        changed_ = true;
        if (belongs) joining_.emplace_back(b);
        return;
    }
    if (belongs)
        Insert(b);
    else
        Erase(b);
}

void BehaviourList::Moved(Node& node) {
    if (walking_) {
        changed_ = moved_ = true;
        return;
    }
    std::vector<Behaviour*> moving;
    node.Visit([&](Node& n) {
        for (auto& b : n.Behaviours())
            if (b->listedIn_ == this) moving.push_back(b.get());
    });
    for (Behaviour* b : moving) Erase(*b);
    node.Visit([&](Node& n) {
        for (auto& b : n.Behaviours()) Refresh(*b);
    });
}

void BehaviourList::Forget(Behaviour& b) {
    if (b.listedIn_ != this) return;
    b.listedIn_ = nullptr;
    auto it = std::find(list_.begin(), list_.end(), &b);
    if (walking_) {
        *it = nullptr;
        changed_ = true;
    } else {
        list_.erase(it);
    }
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

void BehaviourList::Insert(Behaviour& b) {
    b.listedIn_ = this;
    KeyOf(b, key_);
    auto before = [this](Behaviour* other) {
        KeyOf(*other, otherKey_);
        return key_ < otherKey_;
    };
    // Most join at the end: a scene waking, a node made and given its behaviours.
    if (list_.empty() || !before(list_.back())) {
        list_.push_back(&b);
        return;
    }
    auto at =
        std::partition_point(list_.begin(), list_.end(), [&](Behaviour* other) { return !before(other); });
    list_.insert(at, &b);
}

void BehaviourList::Erase(Behaviour& b) {
    b.listedIn_ = nullptr;
    list_.erase(std::find(list_.begin(), list_.end(), &b));
}

void BehaviourList::Settle() {
    changed_ = false;
    std::vector<Ref<Behaviour>> joining = std::move(joining_);
    joining_.clear();
    if (std::exchange(moved_, false)) {
        Rebuild();
        return;
    }
    std::erase_if(list_, [this](Behaviour* b) {
        if (!b) return true;
        if (Belongs(*b)) return false;
        b->listedIn_ = nullptr;
        return true;
    });
    for (const Ref<Behaviour>& ref : joining)
        if (Behaviour* b = ref.Get(); b && b->listedIn_ != this && Belongs(*b)) Insert(*b);
}

/// The list found again by walking the open scenes.
void BehaviourList::Rebuild() {
    for (Behaviour* b : list_)
        if (b) b->listedIn_ = nullptr;
    list_.clear();
    auto visit = [this](auto& self, Node& node) -> void {
        if (!node.ActiveSelf()) return;
        for (auto& b : node.Behaviours())
            if (Belongs(*b)) {
                b->listedIn_ = this;
                list_.push_back(b.get());
            }
        for (auto& child : node.Children()) self(self, *child);
    };
    for (Scene* scene : scenes_.OpenScenes())
        if (scene->IsLive())
            for (auto& root : scene->Roots()) visit(visit, *root);
}

}  // namespace engine
