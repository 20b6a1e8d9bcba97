#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

class Behaviour;

/// An engine service that takes part in the frame (physics, animation, effects, cameras…).
/// Each hook runs at its place in App::Frame; all are optional.
class Module {
  public:
    virtual ~Module() = default;
    virtual void EarlyUpdate() {}  // after a scene load, before physics and Update (UI input)
    virtual void FixedStep(float dt) { (void)dt; }  // one fixed physics step
    virtual void AfterFixedStep() {}                // trigger callbacks
    virtual void Animate(float dt) { (void)dt; }    // animators advance and fire events
    virtual void Late(float dt) { (void)dt; }       // tweens, particles, cameras
    virtual void EndOfFrame() {}                    // after the frame's destroyed objects have gone
};

/// The running game: owns the scenes and the modules and runs the frame. One app is current at a
/// time (the one made last); tests make their own. Scenes not registered in code load from scene files.
class App {
  public:
    /// Makes the app current and starts the engine's services afresh: sound cues (no player, not
    /// muted), time, input, the random stream (seed 0), the screen size, prefs (values and folder), the
    /// log sink, the registry and the behaviour types. So set a prefs folder, capture the log, register
    /// types or give the sound a player after making it.
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// The current app; throws SceneError when none runs.
    static App& Current();
    static App* TryCurrent() { return current_; }

    /// Runs one frame of `dt` real seconds (clamped to MaximumDeltaTime) in the engine's frame order.
    void Frame(float dt);

    SceneManager& Scenes() { return scenes_; }

    /// The module of type T, made on first use.
    template <class T>
    T& Get() {
        auto it = modules_.find(typeid(T));
        if (it != modules_.end()) return static_cast<T&>(*it->second);
        auto module = std::make_unique<T>();
        T& ref = *module;
        order_.push_back(module.get());
        modules_.emplace(typeid(T), std::move(module));
        return ref;
    }
    template <class T>
    T* Find() {
        auto it = modules_.find(typeid(T));
        return it == modules_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    /// A routine of `owner`: `step` runs once now and then once per frame after Update while it
    /// returns true. It ends with its owner (destroyed, or its node inactive).
    void StartRoutine(Behaviour& owner, std::function<bool()> step);

    /// Queues a destroy for the end of the frame.
    void QueueDestroy(Object& object);
    /// Destroys now what was queued.
    void FlushDestroyed();

    float maximumDeltaTime = 1.0f / 3.0f;

  private:
    struct Routine {
        Ref<Behaviour> owner;
        std::function<bool()> step;
        long startFrame = 0;
    };
    static void ResetServices();
    void RunRoutines();

    SceneManager scenes_;
    std::unordered_map<std::type_index, std::unique_ptr<Module>> modules_;
    std::vector<Module*> order_;
    std::vector<Routine> routines_;
    std::vector<std::pair<Object*, std::shared_ptr<ObjectLife>>> destroyQueue_;
    float fixedAccumulator_ = 0;
    App* previous_ = nullptr;
    static inline App* current_ = nullptr;
};

}  // namespace engine
