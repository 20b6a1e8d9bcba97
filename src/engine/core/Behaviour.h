#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class Node;
class Collider;
class BehaviourList;

/// A behaviour attached to a node. The engine calls its lifecycle hooks in a common engine's order:
/// Awake (once, when its node first becomes active), OnEnable, Start (before its first Update),
/// Update, LateUpdate, OnDisable, OnDestroy (only if it was awoken).
class Behaviour : public Object {
  public:
    ~Behaviour() override;

    Node& node() const { return *node_; }
    bool enabled() const { return enabled_; }
    /// Enabling or disabling calls OnEnable or OnDisable when the node is active and live.
    void SetEnabled(bool enabled);
    /// Enabled, awoken and on a node active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }

    /// Calls a parameterless method listed by the type's `static void Methods(MethodTable<T>&)`.
    /// Returns false when the type has no such method.
    bool Invoke(std::string_view method);
    bool HasMethod(std::string_view method) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Trigger contact: `other` is the other volume. Called after each fixed step.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }

  private:
    friend class Node;
    friend class App;
    friend class BehaviourList;
    void Wake();    // Awake once, then OnEnable if enabled
    void Sleep();   // OnDisable if OnEnable ran
    void Finish();  // Sleep, then OnDestroy if awoken
    void RunStart();
    void Refresh();  // in or out of the frame's list after a change

    Node* node_ = nullptr;
    BehaviourList* listedIn_ = nullptr;
    uint8_t listedFor_ = 0;  // which of the frame's lists hold it, one bit per FrameHook
    uint8_t hooks_ = 0xff;   // the frame hooks its type has, one bit per FrameHook (see FrameHooksOf)
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
};

/// The frame hooks of type T, one bit per FrameHook: Start always, and FixedUpdate, Update and
/// LateUpdate when T or a base of it below Behaviour has its own (or when that cannot be told: a hook
/// it makes private). The frame's walks skip the behaviours whose types lack a hook.
template <class T>
constexpr uint8_t FrameHooksOf() {
    using Hook = void (Behaviour::*)();
    const bool fixed = !requires {
        requires std::is_same_v<decltype(&T::FixedUpdate), Hook>;
    };
    const bool update = !requires {
        requires std::is_same_v<decltype(&T::Update), Hook>;
    };
    const bool late = !requires {
        requires std::is_same_v<decltype(&T::LateUpdate), Hook>;
    };
    // bit 0 is Start: every behaviour is started
    return static_cast<uint8_t>(1u | (fixed ? 2u : 0u) | (update ? 4u : 0u) | (late ? 8u : 0u));
}

/// Logs one line for a scene error that ended a hook of `behaviour`: its node's path, then the error.
void ReportSceneError(const Behaviour& behaviour, const SceneError& error);

/// Runs one of `behaviour`'s hooks for the engine (a lifecycle step, a routine, a contact, a clip
/// event, a click): a SceneError out of it ends that hook alone, with one log line naming the object.
/// Any other exception is a bug and goes on up.
template <class Hook>
void RunHook(const Behaviour& behaviour, Hook&& hook) {
    try {
        hook();
    } catch (const SceneError& error) {
        ReportSceneError(behaviour, error);
    }
}

}  // namespace engine
