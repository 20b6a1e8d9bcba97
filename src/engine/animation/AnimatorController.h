#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/data/Json.h"

namespace engine {

// A controller file (data/animations/<name>.json):
// {
//   "parameters": { "isMove": "bool", "dirX": "float", "Count": {"type": "int", "default": 2}, "Attack":
//   "trigger" }, "clips": { "Idle": { "length": 1, "loop": true,
//                        "tracks": [ { "path": "Body/Arm", "position": [[0, [0,0,0]], [1, [0,1,0]]],
//                                      "rotation": [[0, [0,0,0,1]]], "scale": [[0, [1,1,1]]] } ],
//                        "events": [ { "time": 0.5, "method": "FootL" } ] } },
//   "layers": [ { "name": "Base", "weight": 1, "default": "Idle",
//     "states": {
//       "Idle": { "clip": "Idle", "speed": 1, "speedParameter": "IdleSpeed" },
//       "Move": { "blend1d": { "parameter": "dirX", "children": [ { "clip": "Left", "threshold": -1 }, … ] }
//       }, "Fly":  { "blend2d": { "parameters": ["dirX", "dirY"], "children": [ { "clip": "Up", "position":
//       [0, 1] }, … ] } } },
//     "transitions": [
//       { "from": "Idle", "to": "Move", "conditions": [["isMove", "If"]], "duration": 0.1 },
//       { "from": "*", "to": "Hit", "conditions": [["Attack", "If"], ["Count", "Greater", 1]] },
//       { "from": "Hit", "to": "Idle", "exitTime": 0.9, "duration": 0.25, "offset": 0 } ] } ]
// }
// Rotations are [x, y, z, w] or Euler degrees [x, y, z]. "from": "*" is any state (such a transition does
// not re-enter the state it would leave unless "canTransitionToSelf" is true). A transition's "duration"
// is its cross-fade in seconds; "exitTime" is a normalised time of the state it leaves; "offset" the
// normalised time at which the next state starts. Condition modes: If, IfNot (bools, triggers), Greater,
// Less (floats, ints), Equals, NotEqual (ints).

enum class ParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0;  // bools and triggers: non-zero is set
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

inline constexpr int kAnyState = -1;

struct AnimatorTransition {
    int from = kAnyState;  // state index in the layer, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the state left
    float duration = 0;  // cross-fade, seconds
    float offset = 0;    // normalised start time of the state entered
    bool canTransitionToSelf = false;
};

/// One clip of a blend tree: where it sits on the blend parameter (1D) or plane (2D).
struct BlendChild {
    std::shared_ptr<const AnimationClip> clip;
    float threshold = 0;
    Vec2 position{0};
};

enum class Motion { Clip, Blend1D, Blend2D };

struct AnimatorState {
    std::string name;
    Motion motion = Motion::Clip;
    std::shared_ptr<const AnimationClip> clip;
    std::vector<BlendChild> children;  // blend trees; 1D sorted by threshold
    std::string blendX, blendY;        // float parameters of the blend
    float speed = 1;
    std::string speedParameter;  // float parameter multiplying the speed; empty: none
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;  // the first layer always counts fully
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    /// State index by name; -1 when absent.
    int FindState(std::string_view state) const;
    AnimatorState& AddState(std::string state, std::shared_ptr<const AnimationClip> clip);
    /// A transition between named states ("*" as `from`: any state); throws std::invalid_argument
    /// for an unknown state.
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
};

/// Parameters, layers, states and transitions, shared by every animator that uses it.
class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    /// Parameter index by name; -1 when absent.
    int FindParameter(std::string_view parameter) const;
    AnimatorController& AddParameter(std::string parameter, ParameterType type, float defaultValue = 0);
    AnimatorLayer& AddLayer(std::string layer);

    /// Controller from JSON; every fault throws DataError naming the file and the JSON pointer.
    static std::shared_ptr<const AnimatorController> FromJson(const JsonView& json, std::string name);
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text, std::string name);
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    /// `<dataDir>/animations/<name>.json`; a name that is not a plain name throws DataError.
    static std::shared_ptr<const AnimatorController> LoadNamed(const std::string& dataDir,
                                                               std::string_view name);
};

}  // namespace engine
