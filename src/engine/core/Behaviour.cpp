/*
 * Runs a behaviour's lifecycle hooks in order and keeps its entry in the frame's list current.
 * Wake, Sleep and SetEnabled share enableCalled_, which pairs OnEnable with OnDisable. Flags
 * change before the hook they belong to runs, so a hook that fails or re-enters finds the state
 * settled.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/BehaviourList.h"
#include "engine/core/BehaviourType.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

Behaviour::~Behaviour() {
    if (listedIn_) listedIn_->Forget(*this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Refresh();
    // Before Awake only the flag is stored; Wake reads it later.
    if (!awoken_) return;
    if (enabled && node_->ActiveInHierarchy()) {
        if (!enableCalled_) {
            enableCalled_ = true;
            RunHook(*this, [this] { OnEnable(); });
        }
    } else if (!enabled) {
        Sleep();
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && awoken_ && !IsDestroyRequested() && node_->ActiveInHierarchy();
}

bool Behaviour::Invoke(std::string_view method) {
    const BehaviourType* type = BehaviourTypes::Find(typeid(*this));
    if (!type) return false;
    auto it = type->methods.find(method);
    if (it == type->methods.end()) return false;
    // A SceneError from the method is logged by RunHook and the result is still true.
    RunHook(*this, [&] { it->second(*this); });
    return true;
}

bool Behaviour::HasMethod(std::string_view method) const {
    const BehaviourType* type = BehaviourTypes::Find(typeid(*this));
    return type && type->methods.find(method) != type->methods.end();
}

void Behaviour::Wake() {
    Refresh();  // its node may have become active
    if (!awoken_) {
        awoken_ = true;
        Refresh();
        RunHook(*this, [this] { Awake(); });
    }
    // Tested after Awake, which may have disabled or destroyed this behaviour, or already caused
    // OnEnable through SetEnabled.
    if (enabled_ && !enableCalled_ && !IsDestroyRequested() && node_->ActiveInHierarchy()) {
        enableCalled_ = true;
        RunHook(*this, [this] { OnEnable(); });
    }
}

void Behaviour::Sleep() {
    Refresh();  // its node may have become inactive
    if (!enableCalled_) return;
    enableCalled_ = false;
    RunHook(*this, [this] { OnDisable(); });
}

void Behaviour::Finish() {
    Sleep();
    if (awoken_) {
        // Cleared first, so a second Finish does not repeat OnDestroy.
        awoken_ = false;
        Refresh();
        RunHook(*this, [this] { OnDestroy(); });
    }
}

void Behaviour::RunStart() {
    // Set before Start, so a Start that throws is not tried again next frame.
    started_ = true;
    Refresh();
    Start();
}

void Behaviour::Refresh() {
    if (BehaviourList* list = node_->FrameList()) list->Refresh(*this);
}

void ReportSceneError(const Behaviour& behaviour, const SceneError& error) {
    Log::Line(behaviour.node().Path() + ": " + error.what());
}

}  // namespace engine
