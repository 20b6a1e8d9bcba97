#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {

struct Recorder : Behaviour {
    static inline std::vector<std::string>* log = nullptr;
    void Note(const char* what) { log->push_back(node().Name() + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

struct NodeTest : ::testing::Test {
    App app;
    std::vector<std::string> log;
    void SetUp() override { Recorder::log = &log; }
};

TEST_F(NodeTest, ChildOutsideTheChildrenIsASceneError) {
    Node& parent = Node::Create("Parent");
    Node& child = Node::Create("Child", &parent);
    EXPECT_EQ(&parent.Child(0), &child);
    EXPECT_THROW(parent.Child(1), SceneError);
    EXPECT_THROW(child.Child(0), SceneError);
}

TEST_F(NodeTest, WorldPoseComposesThroughParents) {
    Node& parent = Node::Create("parent");
    parent.SetPosition({1, 0, 0});
    parent.SetRotation(glm::angleAxis(glm::radians(90.0f), kUp));
    Node& child = Node::Create("child", &parent);
    child.SetLocalPosition({0, 0, 2});
    // Left-handed: turning +90° about +y takes +z to +x.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.Position(), Vec3(3, 0, 0), 1e-5f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(parent.Forward(), Vec3(1, 0, 0), 1e-5f)));

    child.SetParent(nullptr, true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.Position(), Vec3(3, 0, 0), 1e-5f)));
    child.SetParent(&parent, false);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.LocalPosition(), Vec3(3, 0, 0), 1e-5f)));
    EXPECT_EQ(parent.Find("child"), &child);
    EXPECT_EQ(parent.Find("nope"), nullptr);
}

TEST_F(NodeTest, LifecycleOrderAndDeferredDestroy) {
    Node& a = Node::Create("a");
    a.Add<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    log.clear();
    app.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update"}));
    log.clear();
    Ref<Node> ref(a);
    Node::Destroy(a);
    EXPECT_TRUE(ref);  // still there until the frame ends
    app.Frame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_THROW(ref->Name(), SceneError);
}

}  // namespace
