/*
 * Plays a controller's layers of states: Advance moves each layer's clock, gathers the events
 * passed, takes at most one transition, blends the poses, applies the result and fires the events
 * last. State time is normalized and unwrapped, so 2.25 is a quarter into the third pass.
 * SetController builds values_, layers_ and transitions_ parallel to the controller's parameters
 * and layers, and the other methods index them on that footing. Setters and Play only change this
 * stored state; the pose follows at the next Advance.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

void Animator::Fields(FieldBinder& b) {
    b.Field("speed", &Animator::speed);
    b.Property<Animator>("controller", [](Animator& a, const JsonView& json, const FieldContext&) {
        a.SetController(ReadController(json));
    });
    // An animator without a controller passes, as null yields "".
    b.Check<Animator>("controller",
                      [](const Animator& a) { return UnansweredEvent(a.node(), a.Controller()); });
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Cleared before the null test, so that without a controller there are no layers and the layer
    // getters return their defaults.
    slots_.clear();
    values_.clear();
    layers_.clear();
    transitions_.clear();
    if (!controller_) return;
    // Ints are kept as whole floats so that Equals can compare them exactly: a default of 2.6
    // becomes 3.
    for (const AnimatorParameter& p : controller_->parameters)
        values_.push_back({p.type == ParameterType::Int ? std::round(p.defaultValue) : p.defaultValue,
                           p.defaultValue != 0});
    for (const AnimatorLayer& layer : controller_->layers) {
        LayerRun run;
        run.state = layer.defaultState;
        layers_.push_back(run);
    }
    for (const AnimatorLayer& layer : controller_->layers) {
        LayerTransitions& found = transitions_.emplace_back();
        found.fromState.resize(layer.states.size());
        for (size_t i = 0; i < layer.transitions.size(); ++i) {
            const AnimatorTransition& t = layer.transitions[i];
            // Where transition i's conditions begin in the flat list: transitions with 2, 0 and 1
            // conditions get 0, 2 and 2. Every transition gets an entry, even one whose `from`
            // fits no state, so that i stays its index in the layer.
            found.first.push_back(found.parameters.size());
            // An unknown name gives a negative index, which Holds treats as unmet.
            for (const AnimatorCondition& c : t.conditions)
                found.parameters.push_back(controller_->FindParameter(c.parameter));
            if (t.from == kAnyState)
                found.fromAny.push_back(i);
            else if (t.from >= 0 && static_cast<size_t>(t.from) < layer.states.size())
                found.fromState[static_cast<size_t>(t.from)].push_back(i);
        }
    }
}

// Logs one line per key for this animator, so that a wrong call made every frame does not flood
// the log.
void Animator::Warn(const std::string& key, const std::string& line) {
    if (warned_.insert(key).second) Log::Line("animator on '" + node().Path() + "': " + line);
}

// The setters' lookup, which warns about a missing name or a wrong type. The pointer leads into
// values_ and is good until the next SetController.
Animator::Value* Animator::Find(std::string_view name, ParameterType type, const char* call) {
    int index = controller_ ? controller_->FindParameter(name) : -1;
    if (index < 0 || controller_->parameters[static_cast<size_t>(index)].type != type) {
        Warn(std::string(call) + ":" + std::string(name),
             std::string(call) + ": no parameter '" + std::string(name) + "' of that type");
        return nullptr;
    }
    return &values_[static_cast<size_t>(index)];
}

// The getters' lookup, silent on a miss; its callers then return false or 0.
const Animator::Value* Animator::Find(std::string_view name, ParameterType type) const {
    int index = controller_ ? controller_->FindParameter(name) : -1;
    if (index < 0 || controller_->parameters[static_cast<size_t>(index)].type != type) return nullptr;
    return &values_[static_cast<size_t>(index)];
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Find(name, ParameterType::Bool, "SetBool")) v->flag = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(name, ParameterType::Float, "SetFloat")) v->number = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Find(name, ParameterType::Int, "SetInteger")) v->number = static_cast<float>(value);
}
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Find(name, ParameterType::Trigger, "SetTrigger")) v->flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Find(name, ParameterType::Trigger, "ResetTrigger")) v->flag = false;
}
bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(name, ParameterType::Bool);
    return v && v->flag;
}
float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(name, ParameterType::Float);
    return v ? v->number : 0;
}
int Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(name, ParameterType::Int);
    return v ? static_cast<int>(v->number) : 0;
}

// A negative `layer` searches all layers and takes the first that has the state. With kFromCurrent
// a state already current plays on undisturbed and any other starts at 0; an explicit time
// restarts even the current one.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int found = -1, index = -1;
    if (controller_) {
        int first = layer < 0 ? 0 : layer, last = layer < 0 ? static_cast<int>(layers_.size()) - 1 : layer;
        for (int l = first; l <= last && l < static_cast<int>(layers_.size()) && found < 0; ++l)
            if ((index = controller_->layers[static_cast<size_t>(l)].FindState(state)) >= 0) found = l;
    }
    if (found < 0) {
        Warn("Play:" + std::string(state), "Play: no state '" + std::string(state) + "'");
        return;
    }
    LayerRun& run = layers_[static_cast<size_t>(found)];
    if (normalizedTime == kFromCurrent && run.state == index) return;
    run.state = index;
    run.time = normalizedTime == kFromCurrent ? 0.0 : static_cast<double>(normalizedTime);
    // Lets events at exactly the start time fire in the next Advance. Clearing the source then
    // drops any running cross-fade.
    run.fresh = true;
    run.source = -1;
}

// During a cross-fade this names the state being faded in. The reference leads into the
// controller, or to a static empty string for a bad layer.
const std::string& Animator::GetCurrentStateName(int layer) const {
    static const std::string none;
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return none;
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    return controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(run.state)].name;
}

float Animator::GetNormalizedTime(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 0;
    return static_cast<float>(layers_[static_cast<size_t>(layer)].time);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < layers_.size() &&
           layers_[static_cast<size_t>(layer)].source >= 0;
}

float Animator::Number(std::string_view parameter) const {
    if (const Value* v = Find(parameter, ParameterType::Float)) return v->number;
    return 0;
}

// One weight per child, adding up to 1. Needs at least one child and, for Blend1D, children in
// threshold order.
std::vector<float> Animator::BlendWeights(const AnimatorState& state) const {
    const auto& children = state.children;
    std::vector<float> w(children.size(), 0.0f);
    if (children.size() == 1) {
        w[0] = 1;
    } else if (state.motion == Motion::Blend1D) {
        // Between the two nearest thresholds, held at the ends.
        float x = Number(state.blendX);
        if (x <= children.front().threshold) {
            w.front() = 1;
        } else if (x >= children.back().threshold) {
            w.back() = 1;
        } else {
            // Thresholds 0, 2 and 6 with x = 3 stop at i = 1 with f = 0.25, giving weights 0, 0.75
            // and 0.25. The loop ends within the list because x is below the last threshold.
            size_t i = 0;
            while (x > children[i + 1].threshold) ++i;
            float span = children[i + 1].threshold - children[i].threshold;
            float f = span > 0 ? (x - children[i].threshold) / span : 1;
            w[i] = 1 - f;
            w[i + 1] = f;
        }
    } else {
        // Gradient bands over the plane: each child's weight falls off towards every other child.
        Vec2 p{Number(state.blendX), Number(state.blendY)};
        float total = 0;
        for (size_t i = 0; i < children.size(); ++i) {
            float h = 1;
            for (size_t j = 0; j < children.size(); ++j) {
                if (i == j) continue;
                Vec2 ij = children[j].position - children[i].position;
                float len2 = glm::dot(ij, ij);
                // Children at the same place do not limit each other; they come out with equal
                // weights.
                if (len2 <= 0) continue;
                // Falls from 1 at child i to 0 at child j. Children at (0,0) and (1,0) with p =
                // (0.25,0) get 0.75 and 0.25; with p = (2,0) the first drops to -1, clamped to 0,
                // and the second stays at 1.
                h = std::min(h, 1 - glm::dot(p - children[i].position, ij) / len2);
            }
            w[i] = std::max(h, 0.0f);
            total += w[i];
        }
        if (total > 0) {
            for (float& x : w) x /= total;
        } else {
            size_t nearest = 0;
            for (size_t i = 1; i < children.size(); ++i)
                if (glm::length(p - children[i].position) < glm::length(p - children[nearest].position))
                    nearest = i;
            w[nearest] = 1;
        }
    }
    return w;
}

// Seconds one pass of the state takes, for a blend the weighted mean of its clips: lengths 1 and 2
// at half weight each give 1.5. A state without a clip counts as 1 second, so its clock and exit
// times still run.
double Animator::StateLength(const AnimatorState& state) const {
    if (state.motion == Motion::Clip) return state.clip ? state.clip->length : 1.0;
    std::vector<float> w = BlendWeights(state);
    double length = 0;
    for (size_t i = 0; i < w.size(); ++i) length += w[i] * state.children[i].clip->length;
    return length > 0 ? length : 1.0;
}

// Moves `time` in normalized units: 0.5 seconds at rate 2 in a 4 second state add 0.25. `fresh`
// marks a state just entered, whose events at exactly the old time fire too. A null `events` moves
// the clock only.
void Animator::AdvanceState(const AnimatorState& state, double& time, double step, bool fresh,
                            std::vector<PassedEvent>* events) const {
    double rate = state.speed * (state.speedParameter.empty() ? 1.0f : Number(state.speedParameter));
    double from = time;
    double to = time + step * rate / StateLength(state);
    // Playing backwards stops at 0 and fires no events.
    if (to < from) {
        time = std::max(0.0, to);
        return;
    }
    time = to;
    if (!events) return;
    if (state.motion == Motion::Clip) {
        if (state.clip)
            state.clip->PassedEvents(from * state.clip->length, to * state.clip->length, fresh, *events);
        return;
    }
    std::vector<float> w = BlendWeights(state);
    for (size_t i = 0; i < w.size(); ++i)
        if (w[i] > 0) {
            // The shared range is scaled by each child's own length, so clips of different lengths
            // stay in phase.
            const AnimationClip& clip = *state.children[i].clip;
            clip.PassedEvents(from * clip.length, to * clip.length, fresh, *events);
        }
}

// Matches on layout as well as clip, since one clip may be sampled into several poses. A new entry
// starts empty; the clip's Sample fills it and records the layout by which it is found next time.
// Use the reference before the next call, which may clear or grow slots_.
PoseSlots& Animator::SlotsFor(const std::shared_ptr<const AnimationClip>& clip, const Pose& pose) {
    for (auto& [kept, slots] : slots_)
        if (kept == clip && slots.layout == pose.Layout()) return slots;
    if (slots_.size() >= kMaxSlots) slots_.clear();  // poses that keep gaining paths
    return slots_.emplace_back(clip, PoseSlots{}).second;
}

void Animator::Sample(const AnimatorState& state, double time, Pose& out) {
    // Clips write only the channels they key, so values from an earlier frame would otherwise
    // remain.
    Unset(out);
    if (state.motion == Motion::Clip) {
        if (state.clip) state.clip->Sample(time * state.clip->length, out, SlotsFor(state.clip, out));
        return;
    }
    // Children are folded in one by one, each by its share of the weight so far.
    std::vector<float> w = BlendWeights(state);
    float sum = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        if (w[i] <= 0) continue;
        const AnimationClip& clip = *state.children[i].clip;
        if (sum == 0) {
            clip.Sample(time * clip.length, out, SlotsFor(state.children[i].clip, out));
        } else {
            // A buffer of its own, as `out` may be any of pose_, layerPose_ and fadeFrom_.
            Unset(childPose_);
            clip.Sample(time * clip.length, childPose_, SlotsFor(state.children[i].clip, childPose_));
            // Weights 0.5, 0.25 and 0.25 fold in the second child by 1/3 and the third by 1/4,
            // which leaves each with its own weight.
            Crossfade(out, childPose_, w[i] / (sum + w[i]), target_, fadeTo_);
        }
        sum += w[i];
    }
}

bool Animator::Holds(const AnimatorCondition& c, int index) const {
    if (index < 0) return false;
    const Value& v = values_[static_cast<size_t>(index)];
    switch (c.mode) {
        case ConditionMode::If:
            return v.flag;
        case ConditionMode::IfNot:
            return !v.flag;
        case ConditionMode::Greater:
            return v.number > c.threshold;
        case ConditionMode::Less:
            return v.number < c.threshold;
        case ConditionMode::Equals:
            // Int values are whole, so the threshold is rounded to match: 2.4 compares as 2.
            // Greater and Less use it as it stands.
            return v.number == std::round(c.threshold);
        case ConditionMode::NotEqual:
            return v.number != std::round(c.threshold);
    }
    return false;
}

bool Animator::ExitTimePassed(const AnimatorTransition& t, double from, double to, bool fresh) const {
    if (!t.hasExitTime) return true;
    // From 1 up the exit time counts passes since the state's time 0 and, once reached, stays
    // passed while time runs forward.
    if (t.exitTime >= 1) return to >= t.exitTime;
    // Below 1 the exit time comes round once per loop of the state.
    double exit = t.exitTime;
    // The first recurrence at or after `from`: exit time 0.75 with `from` 1.5 gives 1.75, so a
    // step to 1.8 passes it.
    double first = exit + std::max(0.0, std::ceil(from - exit));
    // A recurrence exactly at `from` belonged to the previous step, unless the state was just
    // entered.
    if (first == from && !fresh) first += 1;
    return first <= to;
}

// Runs after the clocks have moved, so the step tested spans `from` to run.time. Transitions from
// any state are tried before those of the current state, each group in the controller's order, and
// the first ready one wins.
void Animator::TakeTransition(size_t l, double from, bool fresh) {
    const AnimatorLayer& layer = controller_->layers[l];
    const LayerTransitions& transitions = transitions_[l];
    const std::vector<int>& parameters = transitions.parameters;
    LayerRun& run = layers_[l];
    bool fading = run.source >= 0;
    auto ready = [&](size_t i) {
        const AnimatorTransition& t = layer.transitions[i];
        if (!ExitTimePassed(t, from, run.time, fresh)) return false;
        for (size_t c = 0; c < t.conditions.size(); ++c)
            if (!Holds(t.conditions[c], parameters[transitions.first[i] + c])) return false;
        return true;
    };
    const AnimatorTransition* fired = nullptr;
    size_t firedFirst = 0;
    for (size_t i : transitions.fromAny) {
        const AnimatorTransition& t = layer.transitions[i];
        if ((t.to != run.state || t.canTransitionToSelf) && ready(i)) {
            fired = &t;
            firedFirst = transitions.first[i];
            break;
        }
    }
    // A cross-fade runs to its end unless a transition from any state cuts in.
    if (!fired && !fading)
        for (size_t i : transitions.fromState[static_cast<size_t>(run.state)])
            if (ready(i)) {
                fired = &layer.transitions[i];
                firedFirst = transitions.first[i];
                break;
            }
    if (!fired) return;
    // Only the fired transition's triggers are used up; others stay set. Layers share values_, so
    // a later layer no longer sees a trigger taken here. No index is negative, as Holds has
    // rejected those.
    for (size_t c = 0; c < fired->conditions.size(); ++c) {
        const auto index = static_cast<size_t>(parameters[firedFirst + c]);
        if (controller_->parameters[index].type == ParameterType::Trigger) values_[index].flag = false;
    }
    // The old state and time are saved before they are overwritten. Without a duration there is no
    // source, which also keeps Advance from dividing by a zero fadeDuration.
    run.source = fired->duration > 0 ? run.state : -1;
    run.sourceTime = run.time;
    run.fadeElapsed = 0;
    run.fadeDuration = fired->duration;
    run.state = fired->to;
    run.time = fired->offset;
    run.fresh = true;
}

void Animator::Advance(float dt) {
    if (!controller_) return;
    if (!targetSet_) {
        target_.SetRoot(node());
        targetSet_ = true;
    }
    // Each layer: advance its states (gathering events), take at most one transition, then pose.
    const double step = static_cast<double>(dt) * speed;
    std::vector<PassedEvent> passed;
    for (size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorLayer& layer = controller_->layers[l];
        LayerRun& run = layers_[l];
        // An overlaid layer without weight keeps its clocks and transitions going but fires no
        // events.
        std::vector<PassedEvent>* events = l == 0 || layer.weight > 0 ? &passed : nullptr;
        double from = run.time;
        bool fresh = run.fresh;
        AdvanceState(layer.states[static_cast<size_t>(run.state)], run.time, step, fresh, events);
        run.fresh = false;
        if (run.source >= 0) {
            AdvanceState(layer.states[static_cast<size_t>(run.source)], run.sourceTime, step, false, events);
            // The absolute step lets a fade finish under negative speed too. Ending it before
            // TakeTransition opens the state's own transitions in this same step.
            run.fadeElapsed += static_cast<float>(std::abs(step));
            if (run.fadeElapsed >= run.fadeDuration) run.source = -1;
        }
        TakeTransition(l, from, fresh);

        // The first layer is posed in the frame's pose itself, any other beside it and laid over.
        Pose& layerPose = l == 0 ? pose_ : layerPose_;
        Sample(layer.states[static_cast<size_t>(run.state)], run.time, layerPose);
        if (run.source >= 0) {
            Sample(layer.states[static_cast<size_t>(run.source)], run.sourceTime, fadeFrom_);
            // The blend is left in fadeFrom_, hence the swap. In the step that starts a fade the
            // share is 0, so the pose is still the old state's.
            Crossfade(fadeFrom_, layerPose, run.fadeElapsed / run.fadeDuration, target_, fadeTo_);
            std::swap(layerPose, fadeFrom_);
        }
        if (l != 0) Overlay(pose_, layerPose, layer.weight, target_);
    }
    if (layers_.empty()) Unset(pose_);
    // Applied before the events fire, so that their methods find the node already in this frame's
    // pose.
    target_.Apply(pose_);

    std::vector<std::string> methods;  // copied: an event may replace the controller
    for (const PassedEvent& e : passed) methods.push_back(e.event->method);
    // Comes last because a method may destroy this animator; no member is touched afterwards.
    FireEvents(methods);
}

}  // namespace engine
