/*
 * Builds animator controllers from JSON and checks what good data does to the rig and what message
 * bad data gets. The AnimationTest cases parse a controller, run frames and read the blended pose
 * off the nodes. The AnimatorControllerData cases need no app: they stop at the loaded controller
 * or at the DataError, whose text can carry the file name and a pointer into the JSON.
 */
#include <filesystem>
#include <fstream>

#include "AnimationFixture.h"

using namespace engine;
using namespace engine::animtest;

namespace {

// The still clips hold the arm at the origin or one unit to a side, so the blended position shows
// the clip weights directly. Line lists its children out of threshold order (1, -1, 0), and Plane
// has no child at its centre.
const char* kTwoSides = R"({ "parameters": { "x": "float", "y": "float" },
  "clips": {
    "L": { "tracks": [ { "path": "Arm", "position": [[0, [-1, 0, 0]]] } ] },
    "C": { "tracks": [ { "path": "Arm", "position": [[0, [0, 0, 0]]] } ] },
    "R": { "tracks": [ { "path": "Arm", "position": [[0, [1, 0, 0]]] } ] },
    "U": { "tracks": [ { "path": "Arm", "position": [[0, [0, 1, 0]]] } ] },
    "D": { "tracks": [ { "path": "Arm", "position": [[0, [0, -1, 0]]] } ] } },
  "layers": [ { "default": "Line",
    "states": {
      "Line":  { "blend1d": { "parameter": "x", "children": [ { "clip": "R", "threshold": 1 },
                 { "clip": "L", "threshold": -1 }, { "clip": "C", "threshold": 0 } ] } },
      "Plane": { "blend2d": { "parameters": ["x", "y"], "children": [ { "clip": "L", "position": [-1, 0] },
                 { "clip": "R", "position": [1, 0] }, { "clip": "U", "position": [0, 1] },
                 { "clip": "D", "position": [0, -1] } ] } } } } ] })";

TEST_F(AnimationTest, BlendTreesWeighTheirClipsByTheParameters) {
    // Line at 0.5 lies half-way between C at 0 and R at 1, giving x = 0.5; at -3 it is below the
    // lowest threshold and holds L at -1. At the centre of Plane the opposite clips must cancel
    // out.
    struct Case {
        const char* state;
        Vec2 xy;
        Vec3 arm;
    } const cases[] = {
        {"Line", {0.5f, 0}, {0.5f, 0, 0}}, {"Line", {-0.25f, 0}, {-0.25f, 0, 0}},
        {"Line", {-3, 0}, {-1, 0, 0}},     {"Plane", {1, 0}, {1, 0, 0}},
        {"Plane", {0, -1}, {0, -1, 0}},    {"Plane", {0, 0}, {0, 0, 0}},
    };
    Use(kTwoSides);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.state << " at " << c.xy.x << ", " << c.xy.y);
        // Parameters stay on the animator from row to row, so both are set each time, before the
        // frame that blends by them.
        animator.Play(c.state, 0, 0);
        animator.SetFloat("x", c.xy.x);
        animator.SetFloat("y", c.xy.y);
        app.Frame(0.1f);
        EXPECT_NEAR(glm::distance(arm.LocalPosition(), c.arm), 0, 1e-5f);
    }
}

TEST_F(AnimationTest, UpperLayerBlendsOnlyWhatItAnimatesAndMissingPathsAreSkipped) {
    Use(R"({ "clips": {
        "Base": { "tracks": [ { "path": "Arm", "position": [[0, [0, 4, 0]]] }, { "path": "Gone/Bone", "scale": [[0, [2, 2, 2]]] } ] },
        "Wave": { "tracks": [ { "path": "Arm", "position": [[0, [0, 2, 0]]], "rotation": [[0, [0, 90, 0]]] },
                              { "path": "Hand", "scale": [[0, [3, 3, 3]]] } ] } },
      "layers": [ { "states": { "Base": { "clip": "Base" } } },
                  { "weight": 0.5, "states": { "Wave": { "clip": "Wave" } } } ] })");
    // The upper layer has weight 0.5, so the arm's height is half of 4 plus half of 2, which is 3.
    // Base gives the arm no rotation, so Wave's 90 degrees are mixed with the arm's own. Gone/Bone
    // and, for now, Hand lead to no node and are passed over.
    app.Frame(0.1f);
    EXPECT_FLOAT_EQ(ArmY(), 3);
    float angle = glm::degrees(glm::angle(arm.LocalRotation()));
    EXPECT_NEAR(angle, 45, 1e-3f);            // half-way from the arm's own rotation
    Node& hand = Node::Create("Hand", &rig);  // found once it exists
    app.Frame(0.1f);
    EXPECT_NEAR(hand.LocalScale().x, 2, 1e-5f);
}

struct BadCase {
    const char* name;
    const char* json;
    const char* error;
};

// ArmClip can make a loop of 1e-9 s in code, but data is held to a minimum of 0.001 s, whether the
// length is written out or comes from an event. Clips with their only key at 0, like those of
// kTwoSides, still parse.
TEST(AnimatorControllerData, BadFilesNameFileAndPointer) {
    const char* clips = R"("clips": { "A": { "length": 1 } })";
    // Wraps a row's fragments in a document with one good clip, A, so that the error comes from
    // the fragments.
    auto with = [&](const std::string& params, const std::string& layer) {
        return "{ \"parameters\": {" + params + "}, " + clips + ", \"layers\": [" + layer + "] }";
    };
    // A row is its name, the JSON and a piece of the expected message; rows without "test.json" in
    // that piece don't check the file name. Pointers count from 0: conditions/0/0 is the first
    // condition's parameter, conditions/0/1 its mode. 1e400 doesn't fit a double and is reported
    // without a pointer, while -1e39 fits a double but not a float and gets one. Messages for
    // misspelt keys list the accepted keys, so adding a key to the format changes the text
    // expected here.
    const std::string cases[][3] = {
        {"unknown parameter", with(R"("b": "bool")", R"({ "states": { "S": { "clip": "A" } },
            "transitions": [ { "from": "S", "to": "S", "conditions": [["nope", "If"]] } ] })"),
         "test.json: /layers/0/transitions/0/conditions/0/0: expected the name of a parameter"},
        {"mode for another type", with(R"("f": "float")", R"({ "states": { "S": { "clip": "A" } },
            "transitions": [ { "from": "S", "to": "S", "conditions": [["f", "If"]] } ] })"),
         "/layers/0/transitions/0/conditions/0/1: expected Greater or Less for a float"},
        {"unknown clip", with("", R"({ "states": { "S": { "clip": "B" } } })"),
         "/layers/0/states/S/clip: expected the name of a clip"},
        {"unknown state", with("", R"({ "states": { "S": { "clip": "A" } },
            "transitions": [ { "from": "S", "to": "T", "exitTime": 1 } ] })"),
         "/layers/0/transitions/0/to: expected the name of a state"},
        {"transition that would always fire", with("", R"({ "states": { "S": { "clip": "A" } },
            "transitions": [ { "from": "S", "to": "S" } ] })"),
         "/layers/0/transitions/0: expected a transition with conditions or an exit time"},
        {"several states, no default",
         with("", R"({ "states": { "S": { "clip": "A" }, "T": { "clip": "A" } } })"),
         "/layers/0: expected a layer with a \"default\" state"},
        {"bad parameter type", with(R"("b": "boolean")", R"({ "states": { "S": { "clip": "A" } } })"),
         "/parameters/b: expected \"bool\", \"float\", \"int\" or \"trigger\""},
        {"event past the length",
         R"({ "clips": { "A": { "length": 1, "events": [ { "time": 2, "method": "X" } ] } },
            "layers": [ { "states": { "S": { "clip": "A" } } } ] })",
         "/clips/A/length: expected a length that covers every key and event"},
        {"keys out of order",
         R"({ "clips": { "A": { "tracks": [ { "position": [[1, [0,0,0]], [0.5, [0,0,0]]] } ] } },
            "layers": [ { "states": { "S": { "clip": "A" } } } ] })",
         "/clips/A/tracks/0/position/1/0: expected key times in increasing order"},
        {"clip shorter than a millisecond",
         R"({ "clips": { "A": { "length": 1e-9, "loop": true } }, "layers": [ { "states": { "S": { "clip": "A" } } } ] })",
         "/clips/A/length: expected a length of at least 0.001 seconds, got 1e-09"},
        {"clip whose only event is too early to give it a length",
         R"({ "clips": { "A": { "events": [ { "time": 1e-6, "method": "X" } ] } },
            "layers": [ { "states": { "S": { "clip": "A" } } } ] })",
         "/clips/A: expected a clip at least 0.001 seconds long"},
        {"number beyond a double", R"({ "clips": { "A": { "length": 1e400 } } })",
         "test.json: expected a number within the range of a double, got 1e400"},
        {"speed beyond a float", with("", R"({ "states": { "S": { "clip": "A", "speed": -1e39 } } })"),
         "/layers/0/states/S/speed: expected a number within the range of a float, got -1e+39"},
        {"misspelt clip key",
         R"({ "clips": { "A": { "lenght": 2 } }, "layers": [ { "states": { "S": { "clip": "A" } } } ] })",
         R"(/clips/A/lenght: expected a key of a clip (name, length, loop, tracks, events), got "lenght")"},
        {"misspelt event key",
         R"({ "clips": { "A": { "events": [ { "time": 0.5, "metod": "X" } ] } }, "layers": [ { "states": { "S": { "clip": "A" } } } ] })",
         R"(/clips/A/events/0/metod: expected a key of an event (time, method), got "metod")"},
        {"misspelt transition key", with("", R"({ "states": { "S": { "clip": "A" } },
            "transitions": [ { "from": "S", "to": "S", "exitTme": 1 } ] })"),
         R"(/layers/0/transitions/0/exitTme: expected a key of a transition (from, to, conditions, exitTime, duration, offset, canTransitionToSelf), got "exitTme")"},
        {"misspelt state key", with("", R"({ "states": { "S": { "clip": "A", "sped": 2 } } })"),
         R"(/layers/0/states/S/sped: expected a key of a state (clip, blend1d, blend2d, speed, speedParameter), got "sped")"},
        {"misspelt controller key", R"({ "clip": {}, "layers": [] })",
         R"(/clip: expected a key of a controller (parameters, clips, layers), got "clip")"},
    };
    for (auto& [name, json, error] : cases) {
        SCOPED_TRACE(name);
        try {
            AnimatorController::Parse(json, "test.json");
            // Notes that parsing went through and lets the remaining rows run, as a failed EXPECT
            // does.
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
        }
    }
}

TEST(AnimatorControllerData, LoadsByPlainNameFromTheDataFolder) {
    auto dir = std::filesystem::temp_directory_path() / "skyblade-animator-test";
    std::filesystem::create_directories(dir / "animations");
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before LoadNamed reads it.
    std::ofstream(dir / "animations" / "Camera.json")
        << R"({ "clips": { "Basic": { "length": 2 } }, "layers": [ { "states": { "BasicCamera": { "clip": "Basic" } } } ] })";
    // LoadNamed adds the animations folder and the .json ending itself, and the controller keeps
    // the plain name. With a single state, the layer needs no "default".
    auto controller = AnimatorController::LoadNamed(dir.string(), "Camera");
    EXPECT_EQ(controller->name, "Camera");
    EXPECT_EQ(controller->layers.at(0).states.at(0).clip->length, 2);
    // A name with a path in it and a name with no file both end in a DataError, not in an empty
    // controller.
    EXPECT_THROW(AnimatorController::LoadNamed(dir.string(), "../Camera"), DataError);
    EXPECT_THROW(AnimatorController::LoadNamed(dir.string(), "Absent"), DataError);
    std::filesystem::remove_all(dir);
}

}  // namespace
