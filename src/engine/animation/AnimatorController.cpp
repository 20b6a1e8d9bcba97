/*
 * Builds controllers, from code through the Add methods or from JSON, and finds their parts by
 * name. Load and Parse both lead to FromJson, which reads parameters, then clips, then for each
 * layer its states, its default and its transitions. That order matters, because each step looks
 * names up in what the earlier steps have read. Clips are resolved to shared pointers and states
 * to indices, while conditions, blends and speeds keep the parameter's name. A fault ends the
 * reading through JsonView's Fail, so no half-read controller is returned.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

// Scans in order, so the first of several states with one name is found. Transitions and the
// default state keep the index, so states must not be reordered or removed once either refers to
// them.
int AnimatorLayer::FindState(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// The reference points into `states`, and the next state added may move it, so finish setting up
// one state before adding another. Names are not compared with those already there.
AnimatorState& AnimatorLayer::AddState(std::string state, std::shared_ptr<const AnimationClip> clip) {
    AnimatorState& s = states.emplace_back();
    s.name = std::move(state);
    s.clip = std::move(clip);
    return s;
}

AnimatorTransition& AnimatorLayer::AddTransition(std::string_view from, std::string_view to) {
    int f = from == "*" ? kAnyState : FindState(from);
    int t = FindState(to);
    // An unknown state and kAnyState are both -1, so `f` alone cannot tell them apart and `from`
    // is compared again. When both names are unknown, the message names `to`.
    if ((f < 0 && from != "*") || t < 0)
        throw std::invalid_argument("layer '" + name + "' has no state '" + std::string(t < 0 ? to : from) +
                                    "'");
    // Appended only after both names are resolved, so a throw leaves the layer as it was. The
    // caller fills in conditions, exit time and duration through the reference, before adding
    // another transition.
    AnimatorTransition& transition = transitions.emplace_back();
    transition.from = f;
    transition.to = t;
    return transition;
}

int AnimatorController::FindParameter(std::string_view parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

// Returns the controller so that calls can be chained. A name used twice is not refused here, and
// FindParameter would find the first; FromJson checks for that before it calls.
AnimatorController& AnimatorController::AddParameter(std::string parameter, ParameterType type,
                                                     float defaultValue) {
    parameters.push_back({std::move(parameter), type, defaultValue});
    return *this;
}

// The reference lasts until the next AddLayer, which may move the layers already there.
AnimatorLayer& AnimatorController::AddLayer(std::string layer) {
    AnimatorLayer& l = layers.emplace_back();
    l.name = std::move(layer);
    return l;
}

namespace {

using Clips = std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>;

// Has no return after the last test because Fail throws.
ParameterType ReadParameterType(const JsonView& v) {
    std::string type = v.String();
    if (type == "bool") return ParameterType::Bool;
    if (type == "float") return ParameterType::Float;
    if (type == "int") return ParameterType::Int;
    if (type == "trigger") return ParameterType::Trigger;
    v.Fail("\"bool\", \"float\", \"int\" or \"trigger\"");
}

// The reference points into the controller's parameters, so none may be added while it is held.
// FromJson has added all of them before states and conditions are read.
const AnimatorParameter& RequireParameter(const AnimatorController& c, const JsonView& v) {
    int index = c.FindParameter(v.String());
    if (index < 0) v.Fail("the name of a parameter of this controller");
    return c.parameters[static_cast<size_t>(index)];
}

std::string FloatParameter(const AnimatorController& c, const JsonView& v) {
    const AnimatorParameter& p = RequireParameter(c, v);
    if (p.type != ParameterType::Float) v.Fail("a float parameter");
    return p.name;
}

// States and blend children that name the same clip share one object.
std::shared_ptr<const AnimationClip> RequireClip(const Clips& clips, const JsonView& v) {
    auto it = clips.find(v.String());
    if (it == clips.end()) v.Fail("the name of a clip in \"clips\"");
    return it->second;
}

// Checks the mode against the parameter's type while reading, so a condition that makes no sense
// for its parameter is reported at its place in the JSON.
AnimatorCondition ReadCondition(const AnimatorController& c, const JsonView& v) {
    if (!v.IsArray() || v.Size() < 2 || v.Size() > 3)
        v.Fail("a condition [parameter, mode] or [parameter, mode, threshold]");
    AnimatorCondition condition;
    const AnimatorParameter& p = RequireParameter(c, v[0]);
    condition.parameter = p.name;
    static const std::pair<const char*, ConditionMode> modes[] = {
        {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},
        {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
        {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual}};
    std::string mode = v[1].String();
    auto it = std::find_if(std::begin(modes), std::end(modes), [&](auto& m) { return mode == m.first; });
    if (it == std::end(modes)) v[1].Fail("If, IfNot, Greater, Less, Equals or NotEqual");
    condition.mode = it->second;
    bool flag = p.type == ParameterType::Bool || p.type == ParameterType::Trigger;
    bool flagMode = condition.mode == ConditionMode::If || condition.mode == ConditionMode::IfNot;
    bool intMode = condition.mode == ConditionMode::Equals || condition.mode == ConditionMode::NotEqual;
    // Flag modes go with bools and triggers and with nothing else; Equals and NotEqual also need
    // an int. For a float with "Equals", flag and flagMode are both false, but intMode is true and
    // the type is not Int, so it fails. An int with "Greater" passes both tests.
    if (flag != flagMode || (intMode && p.type != ParameterType::Int))
        v[1].Fail(flag                           ? "If or IfNot for a bool or trigger"
                  : p.type == ParameterType::Int ? "Greater, Less, Equals or NotEqual for an int"
                                                 : "Greater or Less for a float");
    // Only comparing modes need a threshold. With If and IfNot a third element is accepted but not
    // read, and the threshold stays 0.
    if (!flagMode) {
        if (v.Size() != 3) v.Fail("a condition [parameter, mode, threshold]");
        condition.threshold = v[2].Float();
    }
    return condition;
}

AnimatorState ReadState(const AnimatorController& c, const Clips& clips, std::string name,
                        const JsonView& v) {
    v.ExpectKeys({"clip", "blend1d", "blend2d", "speed", "speedParameter"}, "a state");
    AnimatorState state;
    state.name = std::move(name);
    state.speed = v.Float("speed", 1);
    if (v.Has("speedParameter")) state.speedParameter = FloatParameter(c, v["speedParameter"]);
    // The motion keys are tried in this order and the first one present decides: a state with both
    // "clip" and "blend1d" plays the clip.
    if (v.Has("clip")) {
        state.clip = RequireClip(clips, v["clip"]);
    } else if (v.Has("blend1d")) {
        JsonView tree = v["blend1d"];
        tree.ExpectKeys({"parameter", "children"}, "a 1D blend tree");
        state.motion = Motion::Blend1D;
        state.blendX = FloatParameter(c, tree["parameter"]);
        for (const JsonView& child : tree["children"].Items()) {
            child.ExpectKeys({"clip", "threshold"}, "a child of a 1D blend tree");
            state.children.push_back(
                {RequireClip(clips, child["clip"]), child["threshold"].Float(), Vec2(0)});
        }
        // Puts the children in the threshold order that AnimatorState promises for 1D trees, so
        // the file may list them in any order: 1, -1, 0 becomes -1, 0, 1. Being stable, it keeps
        // children with equal thresholds in file order.
        std::stable_sort(state.children.begin(), state.children.end(),
                         [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
    } else if (v.Has("blend2d")) {
        JsonView tree = v["blend2d"];
        tree.ExpectKeys({"parameters", "children"}, "a 2D blend tree");
        state.motion = Motion::Blend2D;
        JsonView params = tree["parameters"];
        if (!params.IsArray() || params.Size() != 2) params.Fail("two float parameters [x, y]");
        state.blendX = FloatParameter(c, params[0]);
        state.blendY = FloatParameter(c, params[1]);
        for (const JsonView& child : tree["children"].Items()) {
            child.ExpectKeys({"clip", "position"}, "a child of a 2D blend tree");
            // 2D children stay in file order; their threshold is a mere 0, as the position places
            // them.
            state.children.push_back({RequireClip(clips, child["clip"]), 0, child["position"].AsVec2()});
        }
    } else {
        v.Fail("a state with \"clip\", \"blend1d\" or \"blend2d\"");
    }
    // A clip state has no children by design, so only trees are checked.
    if (state.motion != Motion::Clip && state.children.empty())
        v.Fail("a blend tree with at least one child");
    return state;
}

int RequireState(const AnimatorLayer& layer, const JsonView& v) {
    int index = layer.FindState(v.String());
    if (index < 0) v.Fail("the name of a state of this layer");
    return index;
}

// Needs a layer whose states have all been read, since both ends are stored as indices into it.
AnimatorTransition ReadTransition(const AnimatorController& c, const AnimatorLayer& layer,
                                  const JsonView& v) {
    v.ExpectKeys({"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"},
                 "a transition");
    AnimatorTransition t;
    JsonView from = v["from"];
    // "*" is tested before the lookup, so here it means any state even if a state has that name.
    t.from = from.String() == "*" ? kAnyState : RequireState(layer, from);
    t.to = RequireState(layer, v["to"]);
    if (v.Has("conditions"))
        for (const JsonView& condition : v["conditions"].Items())
            t.conditions.push_back(ReadCondition(c, condition));
    // Whether the key is present decides, not its value: an "exitTime" of 0 still counts as an
    // exit time, while without the key exitTime holds 1 and hasExitTime is false.
    t.hasExitTime = v.Has("exitTime");
    t.exitTime = v.Float("exitTime", 1);
    // The default of 1 passes this test, so it fails only when the key is there to point at. The
    // duration and offset checks work the same way.
    if (t.exitTime < 0) v["exitTime"].Fail("a normalised time of 0 or more");
    t.duration = v.Float("duration", 0);
    if (t.duration < 0) v["duration"].Fail("a duration of 0 or more seconds");
    t.offset = v.Float("offset", 0);
    if (t.offset < 0 || t.offset > 1) v["offset"].Fail("a normalised time from 0 to 1");
    t.canTransitionToSelf = v.Bool("canTransitionToSelf", false);
    // Without either the transition would fire on every frame.
    if (t.conditions.empty() && !t.hasExitTime) v.Fail("a transition with conditions or an exit time");
    return t;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const JsonView& json,
                                                                       std::string name) {
    json.ExpectKeys({"parameters", "clips", "layers"}, "a controller");
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    if (json.Has("parameters"))
        for (auto& [key, v] : json["parameters"].Members()) {
            // Conditions and blends refer to parameters by name, so a second one with the same
            // name could not be reached.
            if (c->FindParameter(key) >= 0) v.Fail("a parameter name used once");
            if (v.IsObject()) {
                v.ExpectKeys({"type", "default"}, "a parameter");
                // A default may be a boolean or a number, and both are stored as a float: true
                // becomes 1, 2 becomes 2, and a missing default becomes 0.
                c->AddParameter(key, ReadParameterType(v["type"]),
                                v.Has("default") && v["default"].Raw().is_boolean()
                                    ? (v["default"].Bool() ? 1.0f : 0.0f)
                                    : v.Float("default", 0));
            } else {
                c->AddParameter(key, ReadParameterType(v));
            }
        }
    // Needed only while reading: states take shared ownership of the clips they use, and a clip no
    // state names is freed when this map goes.
    Clips clips;
    if (json.Has("clips"))
        for (auto& [key, v] : json["clips"].Members())
            clips[key] = std::make_shared<AnimationClip>(AnimationClip::FromJson(v, key));
    JsonView layers = json["layers"];
    if (layers.Size() == 0) layers.Fail("at least one layer");
    for (const JsonView& l : layers.Items()) {
        l.ExpectKeys({"name", "weight", "default", "states", "transitions"}, "a layer");
        // The size is taken before the layer is appended, so an unnamed first layer is called
        // "Layer 0". The reference holds through this pass, as the next layer is added only in the
        // following one.
        AnimatorLayer& layer = c->AddLayer(l.String("name", "Layer " + std::to_string(c->layers.size())));
        // A weight out of range is clamped rather than refused: 1.5 becomes 1 and -0.2 becomes 0.
        layer.weight = std::clamp(l.Float("weight", 1), 0.0f, 1.0f);
        JsonView states = l["states"];
        for (auto& [key, v] : states.Members()) layer.states.push_back(ReadState(*c, clips, key, v));
        if (layer.states.empty()) states.Fail("at least one state");
        // States are read in name order, so a layer of several names its default.
        if (layer.states.size() > 1 && !l.Has("default")) l.Fail("a layer with a \"default\" state");
        // A lone state is the default without being named, but a "default" that is given must
        // still name a state of this layer.
        layer.defaultState = l.Has("default") ? RequireState(layer, l["default"]) : 0;
        // Read after all states, so a transition may name any of them; file order is kept.
        if (l.Has("transitions"))
            for (const JsonView& t : l["transitions"].Items())
                layer.transitions.push_back(ReadTransition(*c, layer, t));
    }
    return c;
}

// The name serves both the document and the controller, so it is moved only in the second call.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, std::string name) {
    JsonDocument doc = JsonDocument::Parse(text, name);
    return FromJson(doc.Root(), std::move(name));
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    JsonDocument doc = JsonDocument::Load(path);
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept. "data/animations/Hero.json"
    // gives "Hero.json" here and "Hero" after the next line.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (auto dot = name.rfind(".json"); dot != std::string::npos) name.resize(dot);
    return FromJson(doc.Root(), std::move(name));
}

std::shared_ptr<const AnimatorController> AnimatorController::LoadNamed(const std::string& dataDir,
                                                                        std::string_view name) {
    // Refusing both kinds of slash, "." and ".." means the name adds no directory step of its own
    // to the path built below.
    bool plain =
        !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
    if (!plain) throw DataError("animation controller name '" + std::string(name) + "' is not a plain name");
    return Load(dataDir + "/animations/" + std::string(name) + ".json");
}

}  // namespace engine
