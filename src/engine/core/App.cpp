#include "engine/core/App.h"

#include <algorithm>

#include "engine/core/Audio.h"
#include "engine/core/BehaviourList.h"
#include "engine/core/BehaviourType.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/data/SceneFiles.h"

namespace engine {

App::App() : previous_(current_) {
    current_ = this;
    ResetServices();
    // Scenes not built in code come from data/scenes/.
    scenes_.AddSource(SceneFiles::Source());
}

App::~App() {
    // Objects go before the modules they may be registered with; modules go last-made first.
    scenes_.UnloadAll();
    FlushDestroyed();
    routines_.clear();
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const auto& module = **it;
        modules_.erase(typeid(module));
    }
    current_ = previous_;
}

void App::ResetServices() {
    Audio::Reset();
    Time::Reset();
    Input::Reset();
    Random::Reset();
    Screen::Reset();
    Prefs::Reset();
    Settings::Reset();
    Log::Reset();
    Registry::Reset();
    BehaviourTypes::Reset();
}

App& App::Current() {
    if (!current_) throw SceneError("no app is running");
    return *current_;
}

void App::Frame(float dt) {
    // 1. time and input
    float realDt = std::max(dt, 0.0f);
    dt = std::clamp(dt, 0.0f, maximumDeltaTime);  // a long stall plays as one short frame
    Time::Advance(dt, realDt);
    Input::BeginFrame();

    // 2. a scene load requested last frame
    scenes_.ApplyPendingLoad();
    for (size_t i = 0; i < order_.size(); ++i) order_[i]->EarlyUpdate();

    // Each walk goes over the behaviours listed as it begins; those destroyed since are skipped.
    BehaviourList& behaviours = scenes_.FrameList();

    // 3. fixed physics steps, each followed by its trigger callbacks
    fixedAccumulator_ += dt * Time::TimeScale();
    const float fixedDt = Time::FixedDeltaTime();
    Time::SetInFixedStep(true);
    while (fixedDt > 0 && fixedAccumulator_ >= fixedDt * 0.999f) {
        fixedAccumulator_ -= fixedDt;
        behaviours.Each(FrameHook::FixedUpdate, [](Behaviour& b) {
            if (b.IsActiveAndEnabled() && b.HasStarted()) RunHook(b, [&b] { b.FixedUpdate(); });
        });
        for (size_t i = 0; i < order_.size(); ++i) order_[i]->FixedStep(fixedDt);
        for (size_t i = 0; i < order_.size(); ++i) order_[i]->AfterFixedStep();
    }
    Time::SetInFixedStep(false);

    // 4. Start, Update, routines
    behaviours.Each(FrameHook::Start, [](Behaviour& b) {
        if (!b.HasStarted() && b.IsActiveAndEnabled()) RunHook(b, [&b] { b.RunStart(); });
    });
    behaviours.Each(FrameHook::Update, [](Behaviour& b) {
        if (b.HasStarted() && b.IsActiveAndEnabled()) RunHook(b, [&b] { b.Update(); });
    });
    RunRoutines();

    // 5. animation
    for (size_t i = 0; i < order_.size(); ++i) order_[i]->Animate(Time::DeltaTime());

    // 6. LateUpdate, then tweens, particles and cameras
    behaviours.Each(FrameHook::LateUpdate, [](Behaviour& b) {
        if (b.HasStarted() && b.IsActiveAndEnabled()) RunHook(b, [&b] { b.LateUpdate(); });
    });
    for (size_t i = 0; i < order_.size(); ++i) order_[i]->Late(Time::DeltaTime());

    // 7. objects destroyed during the frame
    FlushDestroyed();
    for (size_t i = 0; i < order_.size(); ++i) order_[i]->EndOfFrame();
}

void App::StartRoutine(Behaviour& owner, std::function<bool()> step) {
    if (step()) routines_.push_back({Ref<Behaviour>(owner), std::move(step), Time::FrameCount()});
}

void App::RunRoutines() {
    // A routine started during this frame has run its first step already.
    for (size_t i = 0; i < routines_.size();) {
        Routine& routine = routines_[i];
        Behaviour* owner = routine.owner.Get();
        bool alive = owner && !owner->IsDestroyRequested() && owner->node().ActiveInHierarchy();
        if (alive && routine.startFrame == Time::FrameCount()) {
            ++i;
            continue;
        }
        if (alive) {
            // The step may start routines, which moves the list; new ones go at its end, so the
            // step (with whatever state it keeps) goes back to its own place.
            auto step = std::move(routine.step);
            alive = false;  // a routine whose step fails ends there
            RunHook(*owner, [&] { alive = step(); });
            if (alive) routines_[i].step = std::move(step);
        }
        if (alive)
            ++i;
        else
            routines_.erase(routines_.begin() + static_cast<long>(i));
    }
}

void App::QueueDestroy(Object& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    if (auto* behaviour = dynamic_cast<Behaviour*>(&object)) behaviour->Refresh();
    destroyQueue_.emplace_back(&object, object.Life());
}

void App::FlushDestroyed() {
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& [object, life] : queue)
            if (life->alive) Node::DestroyImmediate(*object);
    }
}

}  // namespace engine
