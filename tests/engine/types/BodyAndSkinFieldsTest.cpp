/*
 * Checks two kinds of scene data that refer to other nodes: a field naming a physics body, by node
 * path or by puppet and bone, and a skin whose bones are node paths. Each test writes its nodes
 * into a scene file through Load or LoadError, loads it at once, and then inspects the built
 * behaviours or the error text. The references may point at nodes listed later in the file, so
 * they have to be resolved after the nodes exist.
 */
#include <gtest/gtest.h>

#include "support/TempDataDirectory.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/data/Json.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Puppet.h"
#include "engine/puppet/PuppetBodyField.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/types/EngineTypes.h"

using namespace engine;

namespace {

// Something that pushes a body named in data, in either of the body field's forms.
struct Pusher : Behaviour {
    Ref<Rigidbody> Body;
    // BodyField does the parsing of both forms; the pusher only says which member receives the
    // body under the key "Body".
    static void Fields(FieldBinder& b) { BodyField(b, "Body", &Pusher::Body); }
};

struct DataFields : ::testing::Test {
    // Declared before app, so it is constructed first and destroyed last: the app is gone before
    // its data directory is.
    fixture::TempDataDirectory data{"fields"};
    App app;

    void SetUp() override {
        RegisterEngineTypes();
        // Pusher belongs to this test and is not among the engine's own types, so it must be
        // registered before a scene names it.
        BehaviourTypes::Register<Pusher>("Pusher");
        // A two-bone body; its puppet is listed after the pushers that name its bones.
        data.Write("prefabs/Brute.json", R"({"name": "Brute",
          "children": [{"name": "Rig", "children": [{"name": "Hips", "position": [0, 1, 0],
                                                     "children": [{"name": "Chest", "position": [0, 1, 0]}]}]},
                       {"name": "Puppet", "behaviours": [{"type": "Puppet", "bones": [
                          {"name": "Hips", "target": "Rig/Hips"},
                          {"name": "Chest", "target": "Rig/Hips/Chest", "parent": 0, "mass": 3}]}]}]})");
    }

    // Takes the inside of the node array, not a whole file. Each call overwrites the same
    // Level.json, so a test that loads several times sees the latest nodes.
    Scene& Load(const std::string& nodes) {
        data.Write("scenes/Level.json", R"({"nodes": [)" + nodes + "]}");
        return app.Scenes().LoadNow("Level");
    }
    // Turns the expected failure into text. Only DataError is caught; another exception leaves the
    // helper and fails the test.
    std::string LoadError(const std::string& nodes) {
        try {
            Load(nodes);
        } catch (const DataError& e) {
            return e.what();
        }
        return "(no DataError)";
    }
};

TEST_F(DataFields, ABodyFieldTakesANodeOrAPuppetBoneFoundOnceThePuppetIsBuilt) {
    Scene& scene = Load(R"(
      {"name": "ByBone", "behaviours": [{"type": "Pusher", "Body": {"puppet": "Brute/Puppet", "bone": "Chest"}}]},
      {"name": "ByPath", "behaviours": [{"type": "Pusher", "Body": "Crate"}]},
      {"name": "Unset", "behaviours": [{"type": "Pusher", "Body": null}]},
      {"name": "Crate", "behaviours": [{"type": "Rigidbody"}]},
      {"prefab": "Brute"})");
    Puppet& puppet = *scene.Find("Brute/Puppet")->Get<Puppet>();
    // Body(1) is Chest, since bodies are indexed in the order of the prefab's bone list: Hips 0,
    // Chest 1. The mass of 3 written on that bone confirms it is the same body.
    EXPECT_EQ(scene.Find("ByBone")->Get<Pusher>()->Body.Get(), &puppet.Body(1));
    EXPECT_FLOAT_EQ(scene.Find("ByBone")->Get<Pusher>()->Body->mass(), 3);
    EXPECT_EQ(scene.Find("ByPath")->Get<Pusher>()->Body.Get(), scene.Find("Crate")->Get<Rigidbody>());
    EXPECT_EQ(scene.Find("Unset")->Get<Pusher>()->Body.Get(), nullptr);
}

TEST_F(DataFields, BadBodiesAndSkinsNamePointerAndExpectation) {
    // The pointer goes as deep as the part at fault: an unknown bone ends in /bone, a node without
    // a usable puppet in /puppet, and a plain path to a node without a Rigidbody in /Body itself.
    struct Case {
        const char* nodes;
        const char* message;
    } cases[] = {
        {R"({"name": "P", "behaviours": [{"type": "Pusher", "Body": {"puppet": "Brute/Puppet", "bone": "Tail"}}]},
            {"prefab": "Brute"})",
         "/nodes/0/behaviours/0/Body/bone: expected the name of a bone of that puppet"},
        {R"({"name": "P", "behaviours": [{"type": "Pusher", "Body": {"puppet": "Crate", "bone": "Hips"}}]},
            {"name": "Crate", "behaviours": [{"type": "Rigidbody"}]})",
         "/nodes/0/behaviours/0/Body/puppet: expected the path of a node with a Puppet"},
        {R"({"name": "P", "behaviours": [{"type": "Pusher", "Body": {"puppet": "Empty", "bone": "Hips"}}]},
            {"name": "Empty", "behaviours": [{"type": "Puppet"}]})",
         "/nodes/0/behaviours/0/Body/puppet: expected a puppet with a bone list"},
        {R"({"name": "P", "behaviours": [{"type": "Pusher", "Body": "P"}]})",
         "/nodes/0/behaviours/0/Body: expected the path of a node with a Rigidbody, or a puppet bone's body"},
        {R"({"name": "S", "behaviours": [{"type": "SkinnedMeshRenderer", "skin": {"mesh": {"box": [1, 1, 1]}}}]})",
         R"(/nodes/0/behaviours/0/skin: expected a skin {"mesh": a builder mesh, "bones": [node paths]})"},
        {R"({"name": "S", "behaviours": [{"type": "SkinnedMeshRenderer",
                                        "skin": {"mesh": {"box": [1, 1, 1]}, "bones": [null]}}]})",
         "/nodes/0/behaviours/0/skin/bones/0: expected the path of a bone node"},
    };
    for (const Case& c : cases) {
        std::string message = LoadError(c.nodes);
        // rfind with position 0 can match only at the very start, so this tests that the message
        // begins with the file name. The case text may then stand anywhere after it.
        EXPECT_EQ(message.rfind(data.FileOf("scenes/Level.json") + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message << "\n  wanted: " << c.message;
    }
}

// An arm skinned from data: a builder box on the upper arm at the shoulder and the forearm 2 above it.
TEST_F(DataFields, ASkinFromDataBindsEachVertexToItsNearestBoneAsAuthored) {
    Scene& scene = Load(R"(
      {"name": "Arm", "position": [3, 0, 0], "behaviours": [{"type": "SkinnedMeshRenderer",
         "skin": {"mesh": {"box": [1, 3, 1]}, "bones": ["Arm/Upper", "Arm/Upper/Fore"]}}],
       "children": [{"name": "Upper", "children": [{"name": "Fore", "position": [0, 2, 0]}]}]})");
    auto& skin = *scene.Find("Arm")->Get<SkinnedMeshRenderer>();
    Node& fore = *scene.Find("Arm/Upper/Fore");
    ASSERT_EQ(skin.bones.size(), 2u);
    EXPECT_EQ(skin.bones[1].Get(), &fore);
    ASSERT_EQ(skin.sharedMesh->bindPoses.size(), 2u);
    // A bind pose undoes the bone's place as seen from the skinned node. The forearm is 2 above
    // the arm, so the inverse is a move by -2 in y; the arm's own x = 3 must not show up in it.
    EXPECT_EQ(skin.sharedMesh->bindPoses[1], glm::translate(Mat4(1), Vec3(0, -2, 0)));

    // As bound, the skin is the box itself; the top face (y = 1.5, nearer the forearm at 2 than the
    // upper arm at 0) then follows the forearm alone, the bottom face (y = -1.5) stays.
    std::vector<Vec3> bound = skin.SkinnedWorldPositions();
    // The bound positions must be taken before this move. The forearm goes from (0, 2, 0) to (1,
    // 2, 0), so whatever follows it shifts by exactly 1 in x.
    fore.SetLocalPosition({1, 2, 0});
    std::vector<Vec3> moved = skin.SkinnedWorldPositions();
    ASSERT_EQ(moved.size(), skin.sharedMesh->positions.size());
    for (size_t v = 0; v < moved.size(); ++v) {
        Vec3 local = skin.sharedMesh->positions[v];
        EXPECT_EQ(bound[v], local + Vec3(3, 0, 0));
        // Vertices of the box have y = 1.5 or -1.5, so the sign of y is enough to tell which bone
        // holds them. A blend of both bones would give a shift between 0 and 1 and fail.
        EXPECT_EQ(moved[v], bound[v] + (local.y > 0 ? Vec3(1, 0, 0) : Vec3(0))) << "vertex " << v;
    }
}

}  // namespace
