#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// A designer-wired list of parameterless callbacks: each a target (a behaviour, or a node whose
/// behaviours are asked) and a method name listed by the target's type. Loaders check the names
/// (CanCall) when they bind, so a wrong name is a data error at load rather than a silent no-op.
class EventList {
  public:
    struct Call {
        Ref<Object> target;
        std::string method;
    };

    /// Appends a callback; the target is held by Ref, so a destroyed one is skipped.
    void Add(Object& target, std::string method);
    /// Calls every callback in list order; targets that are gone are skipped. Callbacks added or
    /// removed by a callback take effect from the next Invoke.
    void Invoke() const;
    void Clear() { calls_.clear(); }
    bool Empty() const { return calls_.empty(); }
    size_t Size() const { return calls_.size(); }
    const std::vector<Call>& Calls() const { return calls_; }

    /// Whether invoking `method` on `target` reaches a method: a behaviour whose type lists it, or a
    /// node with at least one such behaviour.
    static bool CanCall(const Object& target, std::string_view method);

  private:
    std::vector<Call> calls_;
};

}  // namespace engine
