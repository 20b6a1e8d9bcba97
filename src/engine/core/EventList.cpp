/*
 * Stores pairs of target and method name and calls them by name, on a behaviour directly or
 * through a node; CanCall tells the same two cases apart without calling.
 */
#include "engine/core/EventList.h"

#include "engine/core/Node.h"

namespace engine {

void EventList::Add(Object& target, std::string method) {
    calls_.push_back({Ref<Object>(target), std::move(method)});
}

void EventList::Invoke() const {
    std::vector<Call> calls = calls_;  // a callback may change this list
    for (const Call& call : calls) {
        // Resolved only when its turn comes, so a target destroyed by an earlier callback of this
        // pass is skipped too.
        Object* target = call.target.Get();
        if (!target) continue;
        if (auto* behaviour = dynamic_cast<Behaviour*>(target))
            behaviour->Invoke(call.method);
        else if (auto* node = dynamic_cast<Node*>(target))
            node->Invoke(call.method);
    }
}

bool EventList::CanCall(const Object& target, std::string_view method) {
    if (auto* behaviour = dynamic_cast<const Behaviour*>(&target)) return behaviour->HasMethod(method);
    // One behaviour with the method is enough; a node with none falls through to false.
    if (auto* node = dynamic_cast<const Node*>(&target))
        for (auto& b : node->Behaviours())
            if (b->HasMethod(method)) return true;
    return false;
}

}  // namespace engine
