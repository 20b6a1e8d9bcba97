#include <cmath>

#include "PhysicsFixture.h"
#include "engine/data/FieldBinder.h"

namespace engine::testing {
namespace {

// The physics world keeps what it worked out about a volume (its owner, its shape) until something it
// depends on changes; these are the changes it must still see, made after the scene has settled and
// its bodies have gone to sleep.
/// Reads `json` into `behaviour` as a data file does, e.g. a prefab's override read into a volume that is
/// already in the world.
template <class T>
void ReadFields(T& behaviour, const char* json) {
    JsonDocument document = JsonDocument::Parse(json, "prefabs/test.json");
    FieldBinder::Of<T>().Read(behaviour, document.Root(), {&behaviour.node(), {}, nullptr}, "test", {});
}

struct SyncTest : PhysicsTest {
    void SetUp() override { Box("floor", {0, -0.5f, 0}, {20, 1, 20}); }
    void ClearScene() {
        std::vector<Node*> roots;
        for (auto& root : app.Scenes().ActiveScene().Roots())
            if (root->Name() != "floor") roots.push_back(root.get());
        for (Node* root : roots) Node::DestroyImmediate(*root);
    }
    /// The top of whatever is at x = z = 0, from a ray straight down.
    float TopAtOrigin(RaycastHit& hit) {
        EXPECT_TRUE(physics.Raycast({0, 20, 0}, {0, -1, 0}, 100, kAllLayers, hit, true));
        return 20 - hit.distance;
    }
};

TEST_F(SyncTest, ChangesMadeWhileEverythingRestsReachTheWorld) {
    struct Case {
        const char* name;
        Node& (*build)(SyncTest& t);  // what is at the origin; settles for 3 s
        void (*change)(Node& subject);
        int steps;  // after the change
        float top;  // the top at the origin then
        bool onBody;
    };
    const Case cases[] = {
        {"static box resized",
         [](SyncTest& t) -> Node& {
             return t.Box("box", {0, 1, 0}, Vec3(1));
         },
         [](Node& n) { n.Get<BoxCollider>()->SetSize(Vec3(3)); }, 0, 2.5f, false},
        {"static box's centre moved",
         [](SyncTest& t) -> Node& {
             return t.Box("box", {0, 1, 0}, Vec3(1));
         },
         [](Node& n) {
             n.Get<BoxCollider>()->SetCenter({0, 1, 0});
         },
         0, 2.5f, false},
        {"static box made a trigger",
         [](SyncTest& t) -> Node& {
             return t.Box("box", {0, 1, 0}, Vec3(1));
         },
         [](Node& n) { n.Get<BoxCollider>()->SetTrigger(true); }, 0, 0, false},
        // the box sits 1 up in its parent: doubled, it is 2 up and 2 tall
        {"static box's parent scaled",
         [](SyncTest&) -> Node& {
             Node& parent = Node::Create("parent");
             Node& box = Node::Create("box", &parent);
             box.SetLocalPosition({0, 1, 0});
             box.Add<BoxCollider>();
             return parent;
         },
         [](Node& parent) { parent.SetLocalScale(Vec3(2)); }, 0, 3, false},
        // a kinematic body at x = 10 whose arm reaches over the origin
        {"arm of a body raised",
         [](SyncTest& t) -> Node& {
             Node& body = Node::Create("body");
             body.SetPosition({10, 1, 0});
             t.Body(body, 1, true);
             Node& arm = Node::Create("arm", &body);
             arm.SetLocalPosition({-10, 0, 0});
             arm.Add<BoxCollider>();
             return arm;
         },
         [](Node& arm) {
             arm.SetLocalPosition({-10, 2, 0});
         },
         0, 3.5f, true},
        // turned 45° about x, the arm's cube stands on an edge √½ above its centre
        {"turned arm of a body raised",
         [](SyncTest& t) -> Node& {
             Node& body = Node::Create("body");
             body.SetPosition({10, 1, 0});
             t.Body(body, 1, true);
             Node& arm = Node::Create("arm", &body);
             arm.SetLocalPosition({-10, 0, 0});
             arm.SetLocalRotation(glm::angleAxis(glm::radians(45.0f), Vec3(1, 0, 0)));
             arm.Add<BoxCollider>();
             return arm;
         },
         [](Node& arm) {
             arm.SetLocalPosition({-10, 2, 0});
         },
         0, 3 + std::sqrt(0.5f), true},
        {"static box put on a body that then rises",
         [](SyncTest& t) -> Node& {
             t.Body(Node::Create("carrier"), 1, true).node().SetPosition({0, 5, 0});
             return t.Box("box", {0, 1, 0}, Vec3(1));
         },
         [](Node& box) {
             Node& carrier = *box.GetScene()->Find("carrier");
             box.SetParent(&carrier);
             carrier.SetPosition({0, 7, 0});
         },
         0, 3.5f, true},
        {"body under a box switched off",
         [](SyncTest& t) -> Node& {
             Node& body = Node::Create("body");
             t.Body(body, 1, true);
             Node& box = t.Box("box", {0, 1, 0}, Vec3(1));
             box.SetParent(&body);
             return body;
         },
         [](Node& body) { body.Get<Rigidbody>()->SetEnabled(false); }, 0, 1.5f, false},
        // a resting ball of radius 0.5 grows to 1 and rises onto its new surface
        {"sleeping ball's radius grown",
         [](SyncTest& t) -> Node& {
             return t.Body(t.Ball("ball", {0, 0.5f, 0})).node();
         },
         [](Node& n) { n.Get<SphereCollider>()->SetRadius(1); }, 50, 2, true},
        // lifted to 5, it falls again: one step of the integrator, g·dt²
        {"sleeping ball lifted",
         [](SyncTest& t) -> Node& {
             return t.Body(t.Ball("ball", {0, 0.5f, 0})).node();
         },
         [](Node& n) {
             n.SetPosition({0, 5, 0});
         },
         1, 5.5f - DropAfter(1), true},
        {"sleeping ball moved to a layer the floor lets through",
         [](SyncTest& t) -> Node& {
             t.physics.SetLayerCollision(0, 5, false);
             return t.Body(t.Ball("ball", {0, 0.5f, 0})).node();
         },
         [](Node& n) { n.SetLayer(5); }, 30, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& subject = c.build(*this);
        Step(150);
        Rigidbody* resting = subject.GetInChildren<Rigidbody>();
        if (resting && !resting->isKinematic()) {
            ASSERT_TRUE(resting->IsSleeping());
        }
        c.change(subject);
        Step(c.steps);
        RaycastHit hit;
        EXPECT_NEAR(TopAtOrigin(hit), c.top, 0.02f);
        EXPECT_EQ(hit.rigidbody() != nullptr, c.onBody);
        ClearScene();
        physics.SetLayerCollision(0, 5, true);
    }
}

TEST_F(SyncTest, QueryAskedAgainSeesWhatChangedSinceTheQueryBefore) {
    // No step between the two queries: the second finds the world as the first left it unless it looks.
    struct Case {
        const char* name;
        void (*change)(Node& box, Node& holder);
        float top;  // at the origin, from a ray on `mask` that ignores triggers
        int mask = kAllLayers;
    };
    const Case cases[] = {
        {"moved",
         [](Node& box, Node&) {
             box.SetPosition({0, 2, 0});
         },
         2.5f},
        {"resized", [](Node& box, Node&) { box.Get<BoxCollider>()->SetSize(Vec3(3)); }, 2.5f},
        {"centre moved",
         [](Node& box, Node&) {
             box.Get<BoxCollider>()->SetCenter({0, 1, 0});
         },
         2.5f},
        {"switched off", [](Node& box, Node&) { box.Get<BoxCollider>()->SetEnabled(false); }, 0},
        {"made a trigger", [](Node& box, Node&) { box.Get<BoxCollider>()->SetTrigger(true); }, 0},
        {"moved to a layer off the mask", [](Node& box, Node&) { box.SetLayer(4); }, 0, ~(1 << 4)},
        // the box sits 1 up in its holder: doubled, it is 2 up and 2 tall
        {"holder scaled", [](Node&, Node& holder) { holder.SetLocalScale(Vec3(2)); }, 3},
        {"holder scaled after a scale set to what it was",
         [](Node& box, Node& holder) {
             box.SetLocalScale(box.LocalScale());
             holder.SetLocalScale(Vec3(2));
         },
         3},
        {"holder put under a node 2 up",
         [](Node&, Node& holder) {
             Node& lift = Node::Create("lift");
             lift.SetPosition({0, 2, 0});
             holder.SetParent(&lift, false);
         },
         3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& holder = Node::Create("holder");
        Node& box = Node::Create("box", &holder);
        box.SetLocalPosition({0, 1, 0});
        box.Add<BoxCollider>();
        Step();
        RaycastHit hit;
        ASSERT_NEAR(TopAtOrigin(hit), 1.5f, 0.02f);
        c.change(box, holder);
        ASSERT_TRUE(physics.Raycast({0, 20, 0}, {0, -1, 0}, 100, c.mask, hit, true));
        EXPECT_NEAR(20 - hit.distance, c.top, 0.02f);
        ClearScene();
    }
}

// The world reads a volume's or a body's settings only once it was told of a change: whichever way a
// setting is written, the next query and the next step see it, and a change undone is no change.
TEST_F(SyncTest, VolumeSettingChangedAnyWayReachesTheNextQuery) {
    struct Case {
        const char* name;
        void (*change)(SyncTest& t, BoxCollider& box);
        float top;  // at the origin, from a ray that ignores triggers; 1.5 as it was
    };
    const Case cases[] = {
        {"resized through its data fields",
         [](SyncTest&, BoxCollider& box) { ReadFields(box, R"({"size": [3, 3, 3]})"); }, 2.5f},
        {"centre moved through its data fields",
         [](SyncTest&, BoxCollider& box) { ReadFields(box, R"({"center": [0, 1, 0]})"); }, 2.5f},
        {"made a trigger through its data fields",
         [](SyncTest&, BoxCollider& box) { ReadFields(box, R"({"isTrigger": true})"); }, 0},
        {"resized while switched off, then on",
         [](SyncTest&, BoxCollider& box) {
             box.SetEnabled(false);
             box.SetSize(Vec3(3));
             box.SetEnabled(true);
         },
         2.5f},
        {"resized while switched off for a step, then on",
         [](SyncTest& t, BoxCollider& box) {
             box.SetEnabled(false);
             t.Step();
             box.SetSize(Vec3(3));
             box.SetEnabled(true);
         },
         2.5f},
        {"resized and back",
         [](SyncTest&, BoxCollider& box) {
             box.SetSize(Vec3(3));
             box.SetSize(Vec3(1));
         },
         1.5f},
        {"resized, seen by a query, and back",
         [](SyncTest& t, BoxCollider& box) {
             box.SetSize(Vec3(3));
             RaycastHit hit;
             EXPECT_NEAR(t.TopAtOrigin(hit), 2.5f, 0.02f);
             box.SetSize(Vec3(1));
         },
         1.5f},
        {"resized, stepped, and resized again",
         [](SyncTest& t, BoxCollider& box) {
             box.SetSize(Vec3(3));
             t.Step();
             box.SetSize(Vec3(2));
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider& box = *Box("box", {0, 1, 0}, Vec3(1)).Get<BoxCollider>();
        Step();
        RaycastHit hit;
        ASSERT_NEAR(TopAtOrigin(hit), 1.5f, 0.02f);
        c.change(*this, box);
        EXPECT_NEAR(TopAtOrigin(hit), c.top, 0.02f);
        Step();  // and the step after it: still so
        EXPECT_NEAR(TopAtOrigin(hit), c.top, 0.02f);
        ClearScene();
    }
}

TEST_F(SyncTest, HullGivenItsPointsOnceInTheWorldIsSeen) {
    // As a cut piece's volume: added empty (no volume), its points given after it joined.
    Node& piece = Node::Create("piece");
    auto& hull = piece.Add<MeshCollider>();
    Step();
    RaycastHit hit;
    EXPECT_NEAR(TopAtOrigin(hit), 0, 0.02f);  // the floor
    hull.SetPoints(
        {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {-1, 2, -1}, {1, 2, -1}, {1, 2, 1}, {-1, 2, 1}});
    EXPECT_NEAR(TopAtOrigin(hit), 2.04f, 0.02f);  // its top, plus the hull's 4 cm margin
    EXPECT_EQ(hit.collider, &hull);
}

TEST_F(SyncTest, BodySettingChangedAnyWayReachesTheNextStep) {
    // A kinematic body without gravity hangs at 5; after the change it takes one step with a sideways
    // impulse of 2 N·s: simulated, it falls one step of gravity and moves at 2 / mass.
    struct Case {
        const char* name;
        void (*change)(SyncTest& t, Rigidbody& body);
        bool falls;
        float speed;  // sideways, after the step
    };
    const Case cases[] = {
        {"simulated by its setter", [](SyncTest&, Rigidbody& body) { body.SetSimulated(true); }, true, 2},
        {"dynamic without gravity", [](SyncTest&, Rigidbody& body) { body.SetKinematic(false); }, false, 2},
        {"simulated through its data fields",
         [](SyncTest&, Rigidbody& body) {
             ReadFields(body, R"({"isKinematic": false, "useGravity": true})");
         },
         true, 2},
        {"simulated and heavier through its data fields",
         [](SyncTest&, Rigidbody& body) {
             ReadFields(body, R"({"isKinematic": false, "useGravity": true, "mass": 4})");
         },
         true, 0.5f},
        {"heavier once simulated",
         [](SyncTest& t, Rigidbody& body) {
             body.SetSimulated(true);
             RaycastHit hit;
             t.TopAtOrigin(hit);  // the query takes the change before the mass's
             body.SetMass(4);
         },
         true, 0.5f},
        {"simulated while switched off, then on",
         [](SyncTest&, Rigidbody& body) {
             body.SetEnabled(false);
             body.SetSimulated(true);
             body.SetEnabled(true);
         },
         true, 2},
        {"simulated while switched off for a step, then on",
         [](SyncTest& t, Rigidbody& body) {
             body.SetEnabled(false);
             t.Step();
             body.SetSimulated(true);
             body.SetEnabled(true);
         },
         true, 2},
        {"simulated and back",
         [](SyncTest&, Rigidbody& body) {
             body.SetSimulated(true);
             body.SetSimulated(false);
         },
         false, 0},
        {"simulated, seen by a query, and back",
         [](SyncTest& t, Rigidbody& body) {
             body.SetSimulated(true);
             RaycastHit hit;
             t.TopAtOrigin(hit);
             body.SetSimulated(false);
         },
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& ball = Ball("ball", {5, 5, 0});
        Rigidbody& body = Body(ball, 1, true);
        body.SetUseGravity(false);
        Step(3);
        c.change(*this, body);
        body.AddForce({2, 0, 0}, ForceMode::Impulse);  // nothing while kinematic
        Step();
        EXPECT_NEAR(ball.Position().y, c.falls ? 5 - DropAfter(1) : 5, 1e-4f);
        EXPECT_NEAR(body.velocity().x, c.speed, 1e-4f);
        ClearScene();
    }
}

TEST_F(SyncTest, StaticVolumeMovedOnceWakesWhatRestsOnIt) {
    // Once moved, a static volume is kinematic from the next step on, and awake: it wakes what it
    // touches, though nothing moves after it.
    Node& shelf = Box("shelf", {0, 1, 0}, {4, 1, 4});
    Rigidbody& ball = Body(Ball("ball", {0, 2, 0}));
    Step(150);
    ASSERT_TRUE(ball.IsSleeping());
    shelf.SetPosition({0.1f, 1, 0});
    Step(3);
    EXPECT_FALSE(ball.IsSleeping());
    EXPECT_NEAR(ball.node().Position().y, 2, 0.02f);
}

TEST_F(SyncTest, QueryAfterAMoveThroughABodySeesTheMove) {
    Rigidbody& body = Body(Box("box", {0, 1, 0}, Vec3(1)), 1, true);
    Step();
    RaycastHit hit;
    ASSERT_NEAR(TopAtOrigin(hit), 1.5f, 0.02f);
    body.MovePosition({0, 3, 0});
    EXPECT_NEAR(TopAtOrigin(hit), 3.5f, 0.02f);
    EXPECT_EQ(hit.rigidbody(), &body);
}

TEST_F(SyncTest, BodySwitchedOffAndOnWithinAFrameKeepsItsShape) {
    Rigidbody& ball = Body(Ball("ball", {0, 3, 0}));
    Step(5);
    ball.SetEnabled(false);
    ball.SetEnabled(true);
    Step(100);
    EXPECT_NEAR(ball.node().Position().y, 0.5f, 0.02f);  // it rests on the floor, not in it
    RaycastHit hit;
    EXPECT_NEAR(TopAtOrigin(hit), 1, 0.02f);
    EXPECT_EQ(hit.rigidbody(), &ball);
}

TEST_F(SyncTest, TriggerOnARemovedBodyNamesNoBody) {
    Node& flyer = Node::Create("flyer");
    Rigidbody& body = Body(flyer, 1, true);
    auto& sense = flyer.Add<SphereCollider>();
    sense.SetTrigger(true);
    Step();
    ASSERT_EQ(sense.attachedRigidbody(), &body);
    Node::DestroyImmediate(body);
    EXPECT_EQ(sense.attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace engine::testing
