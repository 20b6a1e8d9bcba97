#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Object.h"

namespace engine {

/// The behaviours of type T that have joined a module, in the order they joined. An entry whose
/// object has been destroyed reads as absent.
template <class T>
class MemberList {
  public:
    /// Adds `member` at the end unless it is there already.
    void Join(T& member) {
        if (std::find(list_.begin(), list_.end(), &member) == list_.end()) list_.emplace_back(member);
    }
    /// Takes `member` out, and any entry whose object is gone.
    void Leave(T& member) {
        std::erase_if(list_, [&member](const Ref<T>& r) { return !r || r.Get() == &member; });
    }
    /// The live members in join order; the pointers are valid until a member is destroyed.
    std::vector<T*> Live() const {
        std::vector<T*> out;
        Live(out);
        return out;
    }
    /// The same into `out`, for a caller that keeps its memory from frame to frame.
    void Live(std::vector<T*>& out) const {
        out.clear();
        for (const Ref<T>& r : list_)
            if (T* t = r.Get()) out.push_back(t);
    }
    /// Refs to the members, for a walk during which members may join, leave or be destroyed.
    std::vector<Ref<T>> Snapshot() const { return list_; }

  private:
    std::vector<Ref<T>> list_;
};

/// A module's lists of members, one per behaviour type, for modules that only keep their members:
/// `class Graphics : public Module, public Members<Renderer, Camera>`.
template <class... Ts>
class Members : public MemberList<Ts>... {
  public:
    using MemberList<Ts>::Join...;
    using MemberList<Ts>::Leave...;

    /// The list of members of type T.
    template <class T>
    const MemberList<T>& List() const {
        return *this;
    }
};

/// A behaviour's place in module M, kept while it is enabled: `Join` from OnEnable, `Leave` from
/// OnDisable. M is any module with `Join(T&)` and `Leave(T&)` for the behaviour's type T, usually
/// through `Members`; the behaviour leaves the module it joined even when another app is current by then.
template <class M>
class ModuleLink {
  public:
    /// Joins `member` to M of the current app (made on first use); throws SceneError when none runs.
    template <class T>
    M& Join(T& member) {
        M& module = App::Current().Get<M>();
        Leave(member);
        module.Join(member);
        module_ = &module;
        return module;
    }
    /// Takes `member` out of the module it joined; nothing when it has not joined.
    template <class T>
    void Leave(T& member) {
        if (M* module = std::exchange(module_, nullptr)) module->Leave(member);
    }
    /// The module joined; null while not joined.
    M* Get() const { return module_; }

  private:
    M* module_ = nullptr;
};

}  // namespace engine
