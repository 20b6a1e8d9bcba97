#pragma once

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Pose.h"

namespace engine {

class FieldBinder;

/// `Play`'s default time: a state already playing goes on where it is; any other starts at 0.
inline constexpr float kFromCurrent = -std::numeric_limits<float>::infinity();

/// Plays a controller on its node: parameters, one state machine per layer, cross-fades, clip
/// events (called on this node's behaviours) and poses of nodes by path under this node. Advanced
/// in the animation phase; a parameter set in Update takes effect in the same frame.
class Animator : public AnimatedBehaviour {
  public:
    /// Designer fields: "speed" and "controller" (see AnimationFields.h).
    static void Fields(FieldBinder& b);

    /// Playback speed of every layer and cross-fade; 0 holds the pose still. Speeds below 0 play
    /// backwards without events.
    float speed = 1;

    /// Starts the controller from its default states with default parameters (null: nothing plays).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    // Parameters. An unknown name, or one of another type, is ignored and logged once.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    /// Raises a trigger; it stays raised until a transition it satisfies fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    /// Jumps to `state` on `layer` (-1: the first layer that has it) at `normalizedTime` (0 is the
    /// start, 1 one length on), cancelling any cross-fade; events at that time fire. An unknown
    /// state is ignored and logged once.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kFromCurrent);
    /// The current state of `layer` (the one being faded to during a cross-fade); "" without a controller.
    const std::string& GetCurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const {
        return GetCurrentStateName(layer) == state;
    }
    /// Normalised time of the current state of `layer`, counting loops (1.5: half-way through the second).
    float GetNormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    void Advance(float dt) override;

  private:
    struct Value {
        float number = 0;  // floats, and ints exactly
        bool flag = false;
    };
    struct LayerRun {
        int state = 0;
        double time = 0;    // normalised, unwrapped
        bool fresh = true;  // not advanced since entered: events at its start time still fire
        int source = -1;    // the state faded from
        double sourceTime = 0;
        float fadeElapsed = 0, fadeDuration = 0;
    };

    Value* Find(std::string_view name, ParameterType type, const char* call);
    const Value* Find(std::string_view name, ParameterType type) const;
    float Number(std::string_view parameter) const;
    std::vector<float> BlendWeights(const AnimatorState& state) const;
    double StateLength(const AnimatorState& state) const;
    void AdvanceState(const AnimatorState& state, double& time, double step, bool fresh,
                      std::vector<PassedEvent>* events) const;
    void Sample(const AnimatorState& state, double time, Pose& out);
    PoseSlots& SlotsFor(const std::shared_ptr<const AnimationClip>& clip, const Pose& pose);
    bool Holds(const AnimatorCondition& condition, int parameter) const;
    bool ExitTimePassed(const AnimatorTransition& t, double from, double to, bool fresh) const;
    void TakeTransition(size_t layer, double from, bool fresh);
    void Warn(const std::string& key, const std::string& line);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<LayerRun> layers_;
    // Per layer, found once per controller: the parameter index of each condition of its transitions in
    // order, where each transition's conditions begin, and which transitions leave any state and each
    // state, in the layer's order.
    struct LayerTransitions {
        std::vector<int> parameters;
        std::vector<size_t> first;
        std::vector<size_t> fromAny;
        std::vector<std::vector<size_t>> fromState;
    };
    std::vector<LayerTransitions> transitions_;
    PoseTarget target_;
    // The poses of the latest Advance, kept so that the next one fills the same entries again.
    Pose pose_, layerPose_, fadeFrom_, childPose_, fadeTo_;
    // Where each clip's tracks are in the poses it is sampled into, by clip and pose layout; the clip is
    // held so that its address names no other while it is listed.
    static constexpr size_t kMaxSlots = 64;
    std::vector<std::pair<std::shared_ptr<const AnimationClip>, PoseSlots>> slots_;
    bool targetSet_ = false;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
