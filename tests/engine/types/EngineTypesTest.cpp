/*
 * Checks that the engine's behaviours can be registered by name, filled in from JSON and reported
 * on clearly when the JSON is wrong. The fixture registers the types and writes shared animation
 * files; a test then writes its own scene, prefab or material files and loads the scene, in that
 * order, because loading follows names from the scene to those files. Most checks are tables of
 * cases walked by one loop, so a new field or error usually needs just one more row. The type
 * registry is static and outlives a test, while the app and its data directory are made anew for
 * each.
 */
#include <gtest/gtest.h>

#include "support/TempDataDirectory.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/data/DataDirectory.h"
#include "engine/data/FieldBinder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/types/EngineTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventDispatcher.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The data directory is declared first, so it is constructed before the app and destroyed after
// it.
struct EngineTypes : ::testing::Test {
    fixture::TempDataDirectory data{"types"};
    App app;

    // Registration comes before any load, since a scene names its behaviours by their registered
    // names. Hero is a controller with clips and layers, while Swing is a bare clip, used by the
    // ClipPlayer on Gate.
    void SetUp() override {
        RegisterEngineTypes();
        Write("animations/Hero.json", R"({"clips": {"Idle": {"length": 1, "loop": true}},
          "layers": [{"name": "Base", "default": "Idle", "states": {"Idle": {"clip": "Idle"}}}]})");
        Write("animations/Swing.json", R"({"length": 3, "loop": false})");
    }
    void Write(const std::string& relative, const std::string& text) { data.Write(relative, text); }
    std::string FileOf(const std::string& relative) { return data.FileOf(relative); }
};

// A rigged character: the puppet's bone paths are the prefab's own.
const char* kHero = R"({"name": "Hero",
  "behaviours": [{"type": "Animator", "controller": "Hero", "speed": 0.5},
                 {"type": "Puppet", "pinWeight": 0.25, "bones": [
                    {"name": "Hips", "target": "Rig/Hips", "visual": "Model/Hips", "center": [0, 0.1, 0]},
                    {"name": "Spine", "target": "./Rig/Hips/Spine", "parent": 0, "shape": "box",
                     "size": [0.2, 0.3, 0.1], "mass": 3}]}],
  "children": [{"name": "Rig", "children": [{"name": "Hips", "position": [0, 1, 0],
                                             "children": [{"name": "Spine", "position": [0, 0.3, 0]}]}]},
               {"name": "Model", "children": [{"name": "Hips"}]}]})";

// One node or more for each group of behaviours, with values chosen to show how they are read.
// References run by path to other nodes: Hinge to Crate, Shot to Hero, and the Play button to
// Sparks. Clips and materials appear both inline and as file names, so both routes are covered.
// Hero is placed at x = 5 so that a puppet built before the placing would be found in the wrong
// spot.
const char* kLevel = R"({"nodes": [
  {"name": "Crate", "behaviours": [
     {"type": "Rigidbody", "mass": 2, "isKinematic": true},
     {"type": "BoxCollider", "size": [1, 2, 3], "isTrigger": true, "center": [0, 1, 0]},
     {"type": "MeshRenderer", "mesh": {"box": [1, 2, 3]}, "material": {"color": [1, 0, 0]}}]},
  {"name": "Ball", "behaviours": [
     {"type": "SphereCollider", "radius": 0.25}, {"type": "CapsuleCollider", "direction": "z", "height": 3},
     {"type": "MeshRenderer", "mesh": {"capsule": [0.5, 2]}}]},
  {"name": "Hinge", "behaviours": [{"type": "Rigidbody"}, {"type": "Joint", "connectedBody": "Crate",
                                    "angularUpper": [0, 1, 0]}]},
  {"prefab": "Hero", "position": [5, 0, 0]},
  {"name": "Door", "behaviours": [{"type": "ClipPlayer", "clip": {"length": 2, "loop": true}}]},
  {"name": "Gate", "behaviours": [{"type": "ClipPlayer", "clip": "Swing", "playAutomatically": false}]},
  {"name": "Line", "behaviours": [{"type": "LineRenderer", "positions": [[0, 0, 0], [1, 0, 0], [2, 0, 0]],
                                   "startWidth": 0.5, "materials": ["Default", {"shader": "Unlit"}]}]},
  {"name": "Sparks", "behaviours": [{"type": "ParticleEffect", "rate": 20, "seed": 7}]},
  {"name": "Main", "tag": "MainCamera", "behaviours": [{"type": "Camera", "fieldOfView": 45},
                                                       {"type": "CameraBrain", "blendTime": 0.5}]},
  {"name": "Shot", "behaviours": [{"type": "VirtualCamera", "Priority": 20, "Follow": "Hero",
                                   "noise": {"AmplitudeGain": 0, "seed": 3}}]},
  {"name": "Hud", "behaviours": [{"type": "Canvas", "sortOrder": 2}, {"type": "EventDispatcher"}],
   "children": [
     {"name": "Label", "behaviours": [{"type": "Text", "text": "Hi", "alignment": "MiddleCenter"}]},
     {"name": "Play", "behaviours": [{"type": "Button", "onClick": [{"target": "Sparks", "method": "Stop"}]}]},
     {"name": "Bar", "behaviours": [{"type": "Slider", "maxValue": 10, "wholeNumbers": true, "value": 3.4}]},
     {"name": "Stick", "behaviours": [{"type": "Joystick", "mode": "Fixed", "deadZone": 0.1}]},
     {"name": "Panel", "behaviours": [{"type": "CanvasGroup", "alpha": 0.5},
                                      {"type": "Rect", "pivot": [0, 0], "anchoredPosition": [10, 20]}]}]}
]})";

TEST_F(EngineTypes, ASceneFileSetsTheFieldsOfEngineBehaviours) {
    // This folder is made explicitly before Write puts a file in it. Default.json has to exist
    // because the LineRenderer on Line names "Default" as its first material.
    fs::create_directories(data.Path() / "materials");
    Write("materials/Default.json", R"({"shader": "Standard"})");
    Write("prefabs/Hero.json", kHero);
    Write("scenes/Level.json", kLevel);
    Scene& scene = app.Scenes().LoadNow("Level");
    // Looks a node up by path and throws when it is absent, so a mistyped path fails the test with
    // the path in the text instead of dereferencing null.
    auto on = [&](const char* path) -> Node& {
        Node* node = scene.Find(path);
        if (!node) throw std::runtime_error(std::string("no node ") + path);
        return *node;
    };
    // Each row reads one value back from the loaded scene. Some values are converted on the way
    // in: the capsule direction "z" arrives as 2, and the slider's 3.4 becomes 3 because
    // wholeNumbers is set. The capsule mesh [0.5, 2] has a total height of 2, caps included.
    struct Case {
        const char* what;
        // A function rather than a value, so the getter runs inside the loop below, next to the
        // name that labels a mismatch.
        std::function<float()> got;
        // Flags, counts and enums are cast to float so that one comparison serves them all; the
        // values here are small enough for float to hold the whole numbers exactly.
        float want;
    } cases[] = {
        {"Rigidbody.mass", [&] { return on("Crate").Get<Rigidbody>()->mass(); }, 2},
        {"Rigidbody.isKinematic", [&] { return float(on("Crate").Get<Rigidbody>()->isKinematic()); }, 1},
        {"BoxCollider.size.z", [&] { return on("Crate").Get<BoxCollider>()->size().z; }, 3},
        {"Collider.isTrigger", [&] { return float(on("Crate").Get<BoxCollider>()->isTrigger()); }, 1},
        {"Collider.center.y", [&] { return on("Crate").Get<BoxCollider>()->center().y; }, 1},
        {"box mesh height", [&] { return on("Crate").Get<MeshRenderer>()->mesh->GetBounds().Size().y; }, 2},
        {"material colour", [&] { return on("Crate").Get<MeshRenderer>()->sharedMaterial()->color.g; }, 0},
        {"SphereCollider.radius", [&] { return on("Ball").Get<SphereCollider>()->radius(); }, 0.25f},
        {"CapsuleCollider.direction", [&] { return float(on("Ball").Get<CapsuleCollider>()->direction()); },
         2},
        {"capsule mesh height", [&] { return on("Ball").Get<MeshRenderer>()->mesh->GetBounds().Size().y; },
         2},
        {"Joint.angularUpper.y", [&] { return on("Hinge").Get<Joint>()->angularUpper.y; }, 1},
        {"Animator.speed", [&] { return on("Hero").Get<Animator>()->speed; }, 0.5f},
        {"Puppet.pinWeight", [&] { return on("Hero").Get<Puppet>()->pinWeight; }, 0.25f},
        {"Puppet bones", [&] { return float(on("Hero").Get<Puppet>()->BoneCount()); }, 2},
        {"Puppet bone mass", [&] { return on("Hero").Get<Puppet>()->Body(1).mass(); }, 3},
        {"inline clip length", [&] { return on("Door").Get<ClipPlayer>()->clip->length; }, 2},
        {"clip file length", [&] { return on("Gate").Get<ClipPlayer>()->clip->length; }, 3},
        {"LineRenderer positions", [&] { return float(on("Line").Get<LineRenderer>()->positionCount()); }, 3},
        {"LineRenderer.startWidth", [&] { return on("Line").Get<LineRenderer>()->startWidth; }, 0.5f},
        {"LineRenderer materials",
         [&] { return float(on("Line").Get<LineRenderer>()->sharedMaterials().size()); }, 2},
        {"ParticleEffect.rate", [&] { return on("Sparks").Get<ParticleEffect>()->rate; }, 20},
        {"ParticleEffect.seed", [&] { return float(on("Sparks").Get<ParticleEffect>()->seed); }, 7},
        {"Camera.fieldOfView", [&] { return on("Main").Get<Camera>()->fieldOfView; }, 45},
        {"CameraBrain.blendTime", [&] { return on("Main").Get<CameraBrain>()->blendTime; }, 0.5f},
        {"VirtualCamera.Priority", [&] { return float(on("Shot").Get<VirtualCamera>()->Priority); }, 20},
        {"noise gain", [&] { return on("Shot").Get<VirtualCamera>()->noise.AmplitudeGain; }, 0},
        {"noise seed", [&] { return float(on("Shot").Get<VirtualCamera>()->noise.seed); }, 3},
        {"Canvas.sortOrder", [&] { return float(on("Hud").Get<Canvas>()->sortOrder); }, 2},
        {"Text.alignment", [&] { return float(on("Hud/Label").Get<Text>()->alignment); },
         float(TextAnchor::MiddleCenter)},
        {"Slider value", [&] { return on("Hud/Bar").Get<Slider>()->value(); }, 3},
        {"Joystick.deadZone", [&] { return on("Hud/Stick").Get<Joystick>()->deadZone; }, 0.1f},
        {"CanvasGroup.alpha", [&] { return on("Hud/Panel").Get<CanvasGroup>()->alpha; }, 0.5f},
        {"Rect anchoredPosition.y", [&] { return on("Hud/Panel").Get<Rect>()->anchoredPosition().y; }, 20},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got(), c.want, 1e-5f) << c.what;

    // The scene does not name a state. Idle comes from the "default" of the Base layer in the
    // controller file, and it is current right after loading, without a frame.
    EXPECT_EQ(on("Hero").Get<Animator>()->GetCurrentStateName(), "Idle");
    EXPECT_EQ(on("Hud/Label").Get<Text>()->text, "Hi");
    EXPECT_EQ(on("Hud/Stick").Get<Joystick>()->mode, Joystick::Mode::Fixed);
    // Comparing pointers shows that the path became a reference to the very Rigidbody on Crate,
    // not to a copy with equal values.
    EXPECT_EQ(on("Hinge").Get<Joint>()->connectedBody.Get(), on("Crate").Get<Rigidbody>());
    EXPECT_EQ(on("Shot").Get<VirtualCamera>()->Follow.Get(), &on("Hero"));

    // The puppet is built after the instance is placed: its bodies start at their targets, in this scene.
    Puppet& puppet = *on("Hero").Get<Puppet>();
    // Spine asks for a box in the prefab. Hips gives no shape, so the check after this one fixes
    // the capsule as the default.
    EXPECT_EQ(puppet.BoneCollider(1).Shape(), ColliderShape::Box);
    EXPECT_EQ(puppet.BoneCollider(0).Shape(), ColliderShape::Capsule);
    Vec3 hips = puppet.Body(0).node().Position();
    // The instance is at x = 5, the Hips bone is 1 up, and the bone's center adds 0.1, which gives
    // (5, 1.1, 0).
    EXPECT_NEAR(glm::distance(hips, Vec3(5, 1.1f, 0)), 0, 1e-5f);
    // The bodies hang under a node of their own, named after the character, and it has to be found
    // in the loaded scene.
    EXPECT_NE(scene.Find("Hero Bodies"), nullptr);

    // A designer's click reaches the behaviours it names.
    ParticleEffect& sparks = *on("Sparks").Get<ParticleEffect>();
    // The effect is already playing after the load. This must hold before the click, or the check
    // after it would prove nothing.
    EXPECT_TRUE(sparks.isPlaying());
    // The button's onClick list names Sparks and "Stop", so the call goes from the path and method
    // name in the data to the effect's registered method.
    on("Hud/Play").Get<Button>()->Click();
    EXPECT_FALSE(sparks.isPlaying());
}

// Each bad value must produce an error that names the file, the place in it as a JSON pointer, and
// what was expected there. The helper files are written first, because some cases are wrong only
// in a file that the scene refers to.
TEST_F(EngineTypes, BadEngineFieldsNameFilePointerAndExpectation) {
    // Idle plays a clip "Nope" that this file does not define, so the error must be placed in the
    // controller file and not in the scene that uses it.
    Write("animations/Broken.json",
          R"({"layers": [{"name": "Base", "states": {"Idle": {"clip": "Nope"}}}]})");
    // Two events, of which a ParticleEffect answers Play but not Stomp. The expected message names
    // Stomp alone, which shows that each event is checked by itself.
    Write("animations/Stomping.json",
          R"({"clips": {"Walk": {"length": 1, "events": [{"time": 0.5, "method": "Play"},
          {"time": 0.7, "method": "Stomp"}]}}, "layers": [{"states": {"Walk": {"clip": "Walk"}}}]})");
    // The counterpart to Stomping, with only the event that is answered. It must load, so that the
    // event check is known not to refuse good clips.
    Write("animations/Playing.json",
          R"({"clips": {"Walk": {"length": 1, "events": [{"time": 0.5, "method": "Play"}]}},
          "layers": [{"states": {"Walk": {"clip": "Walk"}}}]})");
    fs::create_directories(data.Path() / "materials");
    Write("materials/Glossy.json", R"({"shader": "Glossy"})");
    // Limits are tested from both sides. A ParticleEffect with duration 0.001 and rate 100000 sits
    // exactly on its bounds and loads, so those bounds are inclusive. The capsule [0.5, 0.5] fails
    // because its height must be at least 2 × 0.5 = 1, and the first bone fails with parent 0
    // because that is its own index, not an earlier one.
    struct Case {
        // Placed as it is between the brackets of a behaviour array, so a row may hold two
        // behaviours separated by a comma, as the Animator rows with a ParticleEffect do. The
        // faulty one comes first, which is why the scene pointers start with
        // /nodes/0/behaviours/0.
        const char* behaviour;
        // The file the message must begin with: the scene for values written inline, or the
        // animation or material file when the fault lies there. Rows that load do not use it.
        const char* file;
        // Array elements are counted from 0, so points/2/1 is the y of the third point. The "got"
        // part keeps the kind of number: 100000 is printed unchanged, while 1e5 comes back as
        // 100000.0.
        const char* message;  // empty: the behaviour loads
    } cases[] = {
        {R"({"type": "MeshRenderer", "mesh": {"cylinder": 1}})", "scenes/Bad.json",
         R"(/nodes/0/behaviours/0/mesh/cylinder: expected a mesh: {"box": [x, y, z]})"},
        {R"({"type": "MeshRenderer", "mesh": {"capsule": [0.5, 0.5]}})", "scenes/Bad.json",
         R"(/nodes/0/behaviours/0/mesh/capsule: expected [radius, height] with the height at least twice the radius, got [0.5,0.5])"},
        {R"({"type": "Animator", "controller": "Villain"})", "scenes/Bad.json",
         R"(/nodes/0/behaviours/0/controller: expected the plain name of a controller file in animations/, got "Villain")"},
        {R"({"type": "Animator", "controller": "Broken"})", "animations/Broken.json",
         "/layers/0/states/Idle/clip"},
        {R"({"type": "Puppet", "bones": [{"name": "Hips", "target": ".", "parent": 0}]})", "scenes/Bad.json",
         R"(/nodes/0/behaviours/0/bones/0/parent: expected -1 (the root bone) or the index of an earlier bone, got 0)"},
        {R"({"type": "VirtualCamera", "noise": {"amplitudeGain": 1}})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/noise/amplitudeGain: expected a noise member"},
        // Values that would hang a frame, overflow a count or make a body larger than the world.
        {R"({"type": "ParticleEffect", "duration": 1e-12})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/duration: expected a number from 0.001 to 100000, got 1e-12"},
        {R"({"type": "ParticleEffect", "rate": 1e30})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/rate: expected a number from 0 to 100000, got 1e+30"},
        {R"({"type": "ParticleEffect", "burst": -1})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/burst: expected a whole number from 0 to 100000, got -1"},
        {R"({"type": "ParticleEffect", "maxParticles": -5})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/maxParticles: expected a whole number from 0 to 100000, got -5"},
        {R"({"type": "ParticleEffect", "duration": 0.001, "rate": 100000, "burst": 0, "maxParticles": 100000})",
         "scenes/Bad.json", ""},
        {R"({"type": "Rigidbody", "mass": -1})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/mass: expected a number from 0.001 to 1e+06, got -1"},
        {R"({"type": "Rigidbody", "drag": -0.5})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/drag: expected a number from 0 to 1e+06, got -0.5"},
        {R"({"type": "BoxCollider", "size": [1, 100000, 1]})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/size/1: expected a number from 0 to 10000, got 100000"},
        {R"({"type": "SphereCollider", "radius": 1e9})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/radius: expected a number from 0 to 10000, got 1000000000.0"},
        {R"({"type": "CapsuleCollider", "center": [0, 0, -20000]})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/center/2: expected a number from -10000 to 10000, got -20000"},
        {R"({"type": "MeshCollider", "points": [[0, 0, 0], [1, 0, 0], [0, 1e5, 0], [0, 0, 1]]})",
         "scenes/Bad.json",
         "/nodes/0/behaviours/0/points/2/1: expected a number from -10000 to 10000, got 100000.0"},
        {R"({"type": "Puppet", "bones": [{"name": "Hips", "target": ".", "mass": -2}]})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/bones/0/mass: expected a number from 0.001 to 1e+06, got -2"},
        {R"({"type": "Puppet", "bones": [{"name": "Hips", "target": ".", "size": [0.2, 1e6, 0]}]})",
         "scenes/Bad.json",
         "/nodes/0/behaviours/0/bones/0/size/1: expected a number from 0 to 10000, got 1000000.0"},
        {R"({"type": "ClipPlayer", "clip": {"length": 1e-9, "loop": true}})", "scenes/Bad.json",
         "/nodes/0/behaviours/0/clip/length: expected a length of at least 0.001 seconds, got 1e-09"},
        {R"({"type": "ClipPlayer", "clip": {"loop": true, "events": [{"time": 1e-9, "method": "Play"}]}})",
         "scenes/Bad.json", "/nodes/0/behaviours/0/clip: expected a clip at least 0.001 seconds long"},
        // Clip events are checked against the node's behaviours once the whole scene is built.
        {R"({"type": "Animator", "controller": "Stomping"}, {"type": "ParticleEffect"})", "scenes/Bad.json",
         R"(/nodes/0/behaviours/0/controller: expected clip events that a behaviour on 'E' answers, got "Stomp" in clip "Walk")"},
        {R"({"type": "Animator", "controller": "Playing"}, {"type": "ParticleEffect"})", "scenes/Bad.json",
         ""},
        {R"({"type": "ClipPlayer", "clip": {"length": 1, "events": [{"time": 1, "method": "Paly"}]}})",
         "scenes/Bad.json",
         R"(/nodes/0/behaviours/0/clip: expected clip events that a behaviour on 'E' answers, got "Paly" in clip "")"},
        {R"({"type": "MeshRenderer", "material": "Glossy"})", "materials/Glossy.json",
         R"(/shader: expected one of the shaders (Standard, Unlit, Ground), got "Glossy")"},
        {R"({"type": "MeshRenderer", "material": {"shader": "Unlit", "colour": [1, 1, 1]}})",
         "scenes/Bad.json", "/nodes/0/behaviours/0/material/colour: expected a material member"},
    };
    // The cases share one app and one scene name, so each load must read the rewritten file again,
    // and a failed load must leave the app able to do the next one.
    for (const Case& c : cases) {
        Write("scenes/Bad.json",
              std::string(R"({"nodes": [{"name": "E", "behaviours": [)") + c.behaviour + "]}]}");
        // Stays in place when nothing is thrown. A row that expects an error then fails the prefix
        // check below and prints this text.
        std::string message = "(no DataError)";
        try {
            // The returned scene is not needed; what counts is whether the load throws, and with
            // what text.
            app.Scenes().LoadNow("Bad");
        } catch (const DataError& e) {
            message = e.what();
        }
        // An empty message marks a row that must load. It has to be handled apart, because find
        // with an empty text matches in any string and would prove nothing.
        if (c.message[0] == '\0') {
            EXPECT_EQ(message, "(no DataError)") << c.behaviour;
            continue;
        }
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the file name and a colon.
        EXPECT_EQ(message.rfind(FileOf(c.file) + ": ", 0), 0u) << message;
        // A row may give only part of the message, such as the pointer alone for Broken.json, so
        // the rest of the wording can change without touching that row.
        EXPECT_NE(message.find(c.message), std::string::npos) << message << "\n  wanted: " << c.message;
    }
}

// Every engine behaviour by name, with the fields a derived type takes from its base and the methods
// that event lists and animation events call.
TEST_F(EngineTypes, EveryEngineBehaviourIsListedWithItsFieldsAndMethods) {
    struct Case {
        const char* name;
        // A type_index can be stored in the table and compared, which a bare type_info reference
        // from typeid does not allow in the same way. It catches a name registered for the wrong
        // class.
        std::type_index type;
        // Fields such as isTrigger on the colliders or color on Text are looked up under the
        // derived name, which works only if the base fields are bound as well. Fields left out of
        // a row are not reported.
        std::vector<std::string> fields;  // some of them, base fields included
        // An empty list means that no method is checked for that type, not that it has none.
        std::vector<std::string> methods;
    } cases[] = {
        {"Rigidbody", typeid(Rigidbody), {"mass", "useGravity"}, {"WakeUp"}},
        {"BoxCollider", typeid(BoxCollider), {"isTrigger", "center", "size"}, {}},
        {"SphereCollider", typeid(SphereCollider), {"center", "radius"}, {}},
        {"CapsuleCollider", typeid(CapsuleCollider), {"isTrigger", "height", "direction"}, {}},
        {"MeshCollider", typeid(MeshCollider), {"center", "points", "convex"}, {}},
        {"Joint", typeid(Joint), {"connectedBody", "angularLower"}, {}},
        {"Puppet", typeid(Puppet), {"pinWeight", "state", "bones"}, {}},
        {"PuppetBody", typeid(PuppetBody), {"puppet", "bone"}, {}},
        {"Animator", typeid(Animator), {"speed", "controller"}, {}},
        {"ClipPlayer", typeid(ClipPlayer), {"clip", "playAutomatically"}, {"Play", "Stop"}},
        {"MeshRenderer", typeid(MeshRenderer), {"materials", "material", "mesh"}, {}},
        {"SkinnedMeshRenderer",
         typeid(SkinnedMeshRenderer),
         {"material", "sharedMesh", "bones", "rootBone"},
         {}},
        {"LineRenderer", typeid(LineRenderer), {"materials", "positions", "endColor"}, {}},
        {"ParticleEffect",
         typeid(ParticleEffect),
         {"rate", "seed", "colorOverLifetime"},
         {"Play", "Stop", "Clear"}},
        {"Camera", typeid(Camera), {"fieldOfView", "depth"}, {}},
        {"VirtualCamera", typeid(VirtualCamera), {"Priority", "Follow", "LookAt", "noise"}, {}},
        {"CameraBrain", typeid(CameraBrain), {"blendTime"}, {}},
        {"Rect", typeid(Rect), {"anchorMin", "anchoredPosition"}, {}},
        {"Canvas", typeid(Canvas), {"sortOrder"}, {}},
        {"Widget", typeid(Widget), {"color", "raycastTarget", "interactable"}, {}},
        {"Text", typeid(Text), {"color", "text", "alignment"}, {}},
        {"Image", typeid(Image), {"raycastTarget", "fillAmount"}, {}},
        {"Button", typeid(Button), {"interactable", "onClick"}, {"Click"}},
        {"Slider", typeid(Slider), {"color", "wholeNumbers", "value"}, {}},
        {"CanvasGroup", typeid(CanvasGroup), {"alpha", "blocksRaycasts"}, {}},
        {"EventDispatcher", typeid(EventDispatcher), {}, {}},
        {"Joystick", typeid(Joystick), {"color", "mode", "deadZone"}, {}},
    };
    for (const Case& c : cases) {
        // Find gives null for an unknown name. The ASSERT after it ends the whole test there,
        // because the lines below dereference the result.
        const BehaviourType* type = BehaviourTypes::Find(c.name);
        ASSERT_NE(type, nullptr) << c.name;
        EXPECT_EQ(type->type, c.type) << c.name;
        // The binder is made from the type entry alone, so the field names can be checked without
        // a node or an instance.
        FieldBinder binder = FieldBinder::Of(*type);
        for (const std::string& field : c.fields)
            EXPECT_NE(binder.Find(field), nullptr) << c.name << "." << field;
        for (const std::string& method : c.methods)
            EXPECT_EQ(type->methods.count(method), 1u) << c.name << "." << method;
    }
}

// SetUp has already registered the types, so the call in this test is a repeat. The field list,
// the type and the methods are compared around it, and a load at the end shows that the registry
// still works.
TEST_F(EngineTypes, RegisteringAgainChangesNothing) {
    // Copies the names in binding order, as the binder lives only inside the lambda. The type name
    // must be registered, since the result of Find is dereferenced unchecked.
    auto fieldNames = [](const char* type) {
        std::vector<std::string> names;
        FieldBinder binder = FieldBinder::Of(*BehaviourTypes::Find(type));
        for (auto& entry : binder.Entries()) names.push_back(entry.name);
        return names;
    };
    // Taken before the second registration; read afterwards, both lists would come from the same
    // state and match trivially.
    std::vector<std::string> before = fieldNames("Rigidbody");
    RegisterEngineTypes();
    // Whole lists are compared, so a field bound twice, lost or moved to another position would
    // show up here.
    EXPECT_EQ(fieldNames("Rigidbody"), before);
    EXPECT_EQ(BehaviourTypes::Find("Rigidbody")->type, std::type_index(typeid(Rigidbody)));
    EXPECT_EQ(BehaviourTypes::Find("ParticleEffect")->methods.count("Stop"), 1u);

    Write("scenes/Small.json",
          R"({"nodes": [{"name": "A", "behaviours": [{"type": "Rigidbody", "mass": 4}]}]})");
    // The mass of 4 from the file reaches the body, so names still lead to a working type and
    // setter after the repeat. A float holds 4 exactly, so plain equality is enough.
    EXPECT_EQ(app.Scenes().LoadNow("Small").Find("A")->Get<Rigidbody>()->mass(), 4);
}

}  // namespace
