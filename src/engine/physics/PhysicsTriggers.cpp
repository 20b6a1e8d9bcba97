#include "engine/physics/PhysicsInternal.h"

namespace engine {

void Physics::AfterFixedStep() {
    impl_->UpdateTriggers();
}

/// Trigger pairs touching after the step, against those of the step before: exits, then enters, each
/// in id order, to both volumes' nodes.
void Physics::Impl::UpdateTriggers() {
    now.clear();
    // Only pairs with a trigger volume, the one kind without contact response: listed by their algorithms,
    // most of them with the answer whether some point touches.
    if (triggersInWorld > 0 && pairs.Listing()) {
        for (const PairAlgorithms::TriggerPair& pair : pairs.triggerPairs) {
            if (pair.bullet) {
                manifolds.resize(0);
                pair.bullet->getAllContactManifolds(manifolds);
                for (int i = 0; i < manifolds.size(); ++i) FindTouching(*manifolds[i]);
            } else if (pair.touching) {
                FindTouching(*pair.manifold);
            }
        }
    } else if (triggersInWorld > 0) {
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
            FindTouching(*dispatcher.getManifoldByIndexInternal(i));
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    entered.clear();
    exited.clear();
    std::set_difference(now.begin(), now.end(), touching.begin(), touching.end(),
                        std::back_inserter(entered));
    std::set_difference(touching.begin(), touching.end(), now.begin(), now.end(), std::back_inserter(exited));
    auto collider = [this](int id) -> Collider* {
        ColliderRecord* record = FindCollider(id);
        return record ? record->collider : nullptr;
    };
    // Callbacks may enable, disable or destroy volumes: hold the events as refs and re-check each one.
    events.clear();
    for (auto& p : exited) events.push_back({collider(p.first), collider(p.second), p, false});
    for (auto& p : entered) events.push_back({collider(p.first), collider(p.second), p, true});
    std::swap(touching, now);
    for (size_t i = 0; i < events.size(); ++i) {
        TriggerEvent& e = events[i];
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        if (e.enter && !std::binary_search(touching.begin(), touching.end(), e.pair)) continue;
        Notify(*a, *b, e.enter);
    }
}

/// The trigger pair a manifold names, when some point of it touches.
void Physics::Impl::FindTouching(const btPersistentManifold& m) {
    // the count lies beside the bodies' pointers, and most pairs go without reading the bodies
    if (m.getNumContacts() == 0) return;
    if (m.getBody0()->hasContactResponse() && m.getBody1()->hasContactResponse()) return;
    auto* a = static_cast<PhysicsObject*>(m.getBody0()->getUserPointer());
    auto* b = static_cast<PhysicsObject*>(m.getBody1()->getUserPointer());
    if (!a || !b) return;
    for (int k = 0; k < m.getNumContacts(); ++k) {
        const btManifoldPoint& point = m.getContactPoint(k);
        if (point.getDistance() > 0) continue;
        const PhysicsObject::PartTag* ta = a->TagAt(point.m_index0);
        const PhysicsObject::PartTag* tb = b->TagAt(point.m_index1);
        if (!ta || !tb || !ta->collider || !tb->collider || (!ta->trigger && !tb->trigger)) continue;
        // like a common engine: some body must take part, and a body does not trigger itself
        if ((!ta->body && !tb->body) || ta->body == tb->body) continue;
        now.emplace_back(std::min(ta->collider, tb->collider), std::max(ta->collider, tb->collider));
        if (a->tags.size() <= 1 && b->tags.size() <= 1) break;  // every point names this pair
    }
}

void Physics::Impl::ExitAll(int colliderId) {
    std::vector<std::pair<int, int>> gone;
    std::erase_if(touching, [&](const std::pair<int, int>& p) {
        bool hit = p.first == colliderId || p.second == colliderId;
        if (hit) gone.push_back(p);
        return hit;
    });
    for (auto& p : gone) {
        ColliderRecord* a = FindCollider(p.first);
        ColliderRecord* b = FindCollider(p.second);
        if (!a || !b) continue;
        Notify(*a->collider, *b->collider, false);
    }
}

void Physics::Impl::Notify(Collider& a, Collider& b, bool enter) {
    auto tell = [enter](Node& node, Collider& other) {
        Ref<Node> alive(node);
        Ref<Collider> otherAlive(other);
        for (size_t i = 0; alive && otherAlive && i < node.Behaviours().size(); ++i) {
            Behaviour* behaviour = node.Behaviours()[i].get();
            if (!behaviour->IsActiveAndEnabled()) continue;
            RunHook(*behaviour, [&] {
                if (enter)
                    behaviour->OnTriggerEnter(other);
                else
                    behaviour->OnTriggerExit(other);
            });
        }
    };
    Ref<Collider> first(a), second(b);
    tell(a.node(), b);
    if (first && second) tell(b.node(), a);
}

}  // namespace engine
