/*
 * Checks the node tree: child access, poses composed through parents, the stamps and clocks that
 * report changes, and the order of lifecycle calls. Each test gets a fresh App from the fixture
 * and builds small trees with Node::Create. The pose tests compare the nodes' answers with poses
 * composed again from local values, after an earlier read, so that stale values are caught. The
 * stamp tests take readings, make one change and look at which readings grew. The lifecycle test
 * drives frames by hand and reads the calls noted by Recorder.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {

struct Recorder : Behaviour {
    // Static because Add creates the component and takes no log to write to. It has to point at a
    // live vector before a Recorder is added, as Awake already writes through it.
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
    // Points Recorder at this test's own log, so calls noted in an earlier test are not seen here.
    void SetUp() override { Recorder::log = &log; }
};

TEST_F(NodeTest, ChildOutsideTheChildrenIsASceneError) {
    Node& parent = Node::Create("Parent");
    Node& child = Node::Create("Child", &parent);
    EXPECT_EQ(&parent.Child(0), &child);
    EXPECT_THROW(parent.Child(1), SceneError);
    // Index 0 gets no special treatment: a node without children throws for it too.
    EXPECT_THROW(child.Child(0), SceneError);
}

TEST_F(NodeTest, WorldPoseComposesThroughParents) {
    Node& parent = Node::Create("parent");
    parent.SetPosition({1, 0, 0});
    parent.SetRotation(glm::angleAxis(glm::radians(90.0f), kUp));
    Node& child = Node::Create("child", &parent);
    // The parent's turn takes (0, 0, 2) to (2, 0, 0), and adding its position (1, 0, 0) gives the
    // (3, 0, 0) expected below.
    child.SetLocalPosition({0, 0, 2});
    // Left-handed: turning +90° about +y takes +z to +x.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.Position(), Vec3(3, 0, 0), 1e-5f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(parent.Forward(), Vec3(1, 0, 0), 1e-5f)));

    // With true the world pose stays and the local one is recomputed. As a root, the child's local
    // position is then its world position, (3, 0, 0).
    child.SetParent(nullptr, true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.Position(), Vec3(3, 0, 0), 1e-5f)));
    // With false the local numbers stay and the world pose changes: (3, 0, 0) now counts from the
    // turned parent.
    child.SetParent(&parent, false);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.LocalPosition(), Vec3(3, 0, 0), 1e-5f)));
    EXPECT_EQ(parent.Find("child"), &child);
    EXPECT_EQ(parent.Find("nope"), nullptr);
}

// The world pose is kept between reads: a change anywhere up the tree, read after the pose was, must show.
TEST_F(NodeTest, AWorldPoseReadEarlierFollowsEveryChangeAboveIt) {
    struct Case {
        const char* name;
        std::function<void(Node& root, Node& middle, Node& leaf, Node& other)> change;
    };
    const std::vector<Case> cases = {
        {"root moved",
         [](Node& root, Node&, Node&, Node&) {
             root.SetLocalPosition({4, 5, 6});
         }},
        {"middle turned",
         [](Node&, Node& middle, Node&, Node&) { middle.SetLocalRotation(glm::angleAxis(1.0f, kRight)); }},
        {"root scaled",
         [](Node& root, Node&, Node&, Node&) {
             root.SetLocalScale({2, 3, 4});
         }},
        {"middle moved under another parent, keeping its local pose",
         [](Node&, Node& middle, Node&, Node& other) { middle.SetParent(&other, false); }},
        {"middle moved under another parent, keeping its world pose",
         [](Node&, Node& middle, Node&, Node& other) { middle.SetParent(&other, true); }},
        {"the leaf placed in the world",
         [](Node&, Node&, Node& leaf, Node&) {
             leaf.SetPosition({7, 8, 9});
         }},
    };
    // The pose worked out afresh from the local values.
    auto composed = [](const Node& node) {
        Mat4 world(1);
        // Walks from the node up to its root, so each ancestor's matrix goes on the left. Within
        // one node scale applies first, then rotation, then translation.
        for (const Node* n = &node; n; n = n->Parent())
            world = glm::translate(Mat4(1), n->LocalPosition()) * glm::mat4_cast(n->LocalRotation()) *
                    glm::scale(Mat4(1), n->LocalScale()) * world;
        return world;
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Node& root = Node::Create("root");
        root.SetLocalRotation(glm::angleAxis(0.5f, kUp));
        Node& middle = Node::Create("middle", &root);
        middle.SetLocalPosition({0, 1, 0});
        Node& leaf = Node::Create("leaf", &middle);
        leaf.SetLocalPosition({0, 0, 2});
        Node& other = Node::Create("other");
        other.SetLocalPosition({-3, 0, 0});
        other.SetLocalScale({1, 2, 1});
        // read everything once, so that each node holds its pose
        for (Node* n : {&root, &middle, &leaf, &other})
            (void)n->Position(), (void)n->Rotation(), (void)n->WorldToLocal();
        // The reads must come before this change. Without them no pose would have been kept yet,
        // and a missed invalidation would go unnoticed.
        test.change(root, middle, leaf, other);
        // The middle shows a change to itself or its parent, the leaf whether the change was
        // passed further down.
        for (Node* n : {&middle, &leaf}) {
            const Mat4 expected = composed(*n);
            for (int column = 0; column < 4; ++column)
                EXPECT_TRUE(glm::all(glm::epsilonEqual(n->LocalToWorld()[column], expected[column], 1e-4f)))
                    << n->Name();
            // The fourth column of the matrix holds the translation.
            EXPECT_TRUE(glm::all(glm::epsilonEqual(n->Position(), Vec3(expected[3]), 1e-4f))) << n->Name();
            // Built from the local rotations alone, not taken out of the matrix: the uneven scales
            // of some cases stretch the matrix axes, so it is no longer a pure rotation.
            Quat rotation(1, 0, 0, 0);
            for (const Node* up = n; up; up = up->Parent()) rotation = up->LocalRotation() * rotation;
            // The absolute value accepts either sign of the same rotation.
            EXPECT_NEAR(std::abs(glm::dot(n->Rotation(), rotation)), 1.0f, 1e-5f) << n->Name();
            // Tests the inverse as well, which was also read before the change: a node's own
            // position must map to its local origin.
            EXPECT_TRUE(glm::all(glm::epsilonEqual(n->InverseTransformPoint(n->Position()), Vec3(0), 1e-4f)))
                << n->Name();
        }
        // The middle ends up under one of these two, so destroying both clears the whole case
        // before the next one.
        for (Node* n : {&root, &other}) Node::DestroyImmediate(*n);
    }
}

TEST_F(NodeTest, TransformStampsTellWhatMayHaveMoved) {
    struct Case {
        const char* name;
        void (*change)(Node& root, Node& arm, Node& hand);
        // The pose stamp covers the node's own position and rotation, the scale stamp its own
        // scale. Setting a position to what it was still counts as a pose change: the stamps tell
        // what may have moved, not what did.
        bool pose, scale;  // which of the hand's own stamps grows
        // Grows for changes to any ancestor too: turning the root or scaling the arm leaves both
        // of the hand's own stamps alone.
        bool world;        // whether the hand's world stamp grows
    };
    // A new parent raises both own stamps even when the local pose is kept. Making and moving a
    // sibling leaves the hand's stamps as they were, since it is not above the hand.
    const Case cases[] = {
        {"hand moved",
         [](Node&, Node&, Node& h) {
             h.SetLocalPosition({1, 0, 0});
         },
         true, false, true},
        {"hand placed in the world",
         [](Node&, Node&, Node& h) {
             h.SetPosition({1, 2, 3});
         },
         true, false, true},
        {"hand turned",
         [](Node&, Node&, Node& h) {
             h.SetForward({1, 0, 0});
         },
         true, false, true},
        {"hand scaled", [](Node&, Node&, Node& h) { h.SetLocalScale(Vec3(2)); }, false, true, true},
        {"set to what it was", [](Node&, Node&, Node& h) { h.SetLocalPosition(h.LocalPosition()); }, true,
         false, true},
        {"root turned", [](Node& r, Node&, Node&) { r.SetRotation(glm::angleAxis(1.0f, kUp)); }, false, false,
         true},
        {"arm scaled", [](Node&, Node& a, Node&) { a.SetLocalScale(Vec3(3)); }, false, false, true},
        {"hand moved to the root", [](Node& r, Node&, Node& h) { h.SetParent(&r, false); }, true, true, true},
        {"only read",
         [](Node&, Node&, Node& h) {
             Mat4 seen = h.LocalToWorld();
             (void)seen;
         },
         false, false, false},
        {"sibling moved",
         [](Node& r, Node&, Node&) {
             Node::Create("other", &r).SetLocalPosition({1, 1, 1});
         },
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& root = Node::Create("root");
        Node& arm = Node::Create("arm", &root);
        Node& hand = Node::Create("hand", &arm);
        const uint64_t pose = hand.PoseStamp(), scale = hand.ScaleStamp(), world = hand.WorldStamp();
        // Read after the tree is built, so the stamps from making the nodes are not taken for the
        // change under test.
        const uint64_t before = Node::TransformClock();
        c.change(root, arm, hand);
        EXPECT_EQ(hand.PoseStamp() > pose, c.pose);
        EXPECT_EQ(hand.ScaleStamp() > scale, c.scale);
        // A caller may keep just one clock reading and later ask whether the world stamp has
        // passed it. This must agree with comparing the node's own earlier stamp, checked next.
        EXPECT_EQ(hand.WorldStamp() > before, c.world);
        EXPECT_EQ(hand.WorldStamp() > world, c.world);
        Node::DestroyImmediate(root);
    }
}

TEST_F(NodeTest, ScaleAndParentClocksMoveOnlyWhenAScaleOrAParentChanges) {
    // What a walk comparing scale stamps may skip while the scale clock stands: a scale set to what it
    // was and a move change no scale. What a check of who is above whom may skip while the parent clock
    // stands: only a new parent changes a node's ancestors.
    struct Case {
        const char* name;
        void (*change)(Node& root, Node& hand);
        bool scaleMoves, parentMoves;
    };
    // Setting an equal scale does not move the scale clock, unlike an equal position, which raises
    // the pose stamp. A new parent moves both clocks, even though every scale here is 1. Making a
    // finger counts as neither, as no existing node gets a new ancestor.
    const Case cases[] = {
        {"hand scaled to what it was", [](Node&, Node& h) { h.SetLocalScale(h.LocalScale()); }, false, false},
        {"hand moved and turned",
         [](Node&, Node& h) {
             h.SetPositionAndRotation({1, 2, 3}, glm::angleAxis(1.0f, kUp));
         },
         false, false},
        {"a finger made on the hand", [](Node&, Node& h) { Node::Create("finger", &h); }, false, false},
        {"hand scaled", [](Node&, Node& h) { h.SetLocalScale(Vec3(2)); }, true, false},
        {"hand parented anew, its local pose kept", [](Node& r, Node& h) { h.SetParent(&r, false); }, true,
         true},
        {"hand made a root", [](Node&, Node& h) { h.SetParent(nullptr); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& root = Node::Create("root");
        Node& arm = Node::Create("arm", &root);
        Node& hand = Node::Create("hand", &arm);
        const uint64_t before = Node::TransformClock();
        // Neither clock may run ahead of the transform clock. That is what allows a single reading
        // of the transform clock to serve as the mark for both comparisons after the change.
        EXPECT_LE(Node::ScaleClock(), before);
        EXPECT_LE(Node::ParentClock(), before);
        c.change(root, hand);
        EXPECT_EQ(Node::ScaleClock() > before, c.scaleMoves);
        EXPECT_EQ(Node::ParentClock() > before, c.parentMoves);
        EXPECT_LE(Node::ScaleClock(), Node::TransformClock());
        EXPECT_LE(Node::ParentClock(), Node::TransformClock());
        // A hand made a root is no longer below the root and has to be destroyed on its own. This
        // is settled before the root goes, because a hand still under it would then be gone and
        // could not be asked for its parent.
        Node* loose = hand.Parent() ? nullptr : &hand;
        Node::DestroyImmediate(root);
        if (loose) Node::DestroyImmediate(*loose);
    }
}

TEST_F(NodeTest, LifecycleOrderAndDeferredDestroy) {
    Node& a = Node::Create("a");
    a.Add<Recorder>();
    // Both calls happen inside Add, without waiting for a frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    log.clear();
    app.Frame(0.02f);
    // Start waits for the first frame and comes before that frame's Update. The later frame shows
    // Update alone, as Start runs once.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update"}));
    log.clear();
    Ref<Node> ref(a);
    // Destroy only takes effect at the end of the next frame, so the node still gets that frame's
    // Update before OnDisable and OnDestroy.
    Node::Destroy(a);
    EXPECT_TRUE(ref);  // still there until the frame ends
    app.Frame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "a.OnDisable", "a.OnDestroy"}));
    // Using a Ref to a destroyed node throws instead of reaching into freed memory.
    EXPECT_THROW(ref->Name(), SceneError);
}

}  // namespace
