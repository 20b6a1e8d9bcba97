/*
 * Checks ray casts and capsule overlaps against boxes, balls, capsules and convex hulls: which
 * volume is reported, at what distance, and how masks and triggers filter it. A shared row of
 * three volumes along +z is built before each test, and some tests add their own volumes well off
 * that row. Queries are often made straight after a node or body is created or moved, with no step
 * between, so the query itself has to pick up the change. Tables of cases run through one loop,
 * each under its own trace name.
 */
#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

// Along +z from the origin: a trigger at z = 2, a wall (layer 1) at z = 5, a target (layer 3) at z = 8.
struct QueryTest : PhysicsTest {
    Node* trigger = nullptr;
    Node* wall = nullptr;
    Node* target = nullptr;
    void SetUp() override {
        trigger = &Box("trigger", {0, 0, 2}, Vec3(1), 0);
        trigger->Get<BoxCollider>()->SetTrigger(true);
        wall = &Box("wall", {0, 0, 5}, {4, 4, 1}, 1);
        target = &Ball("target", {0, 0, 8}, 0.5f, 3);
        // The target is a dynamic body, so with gravity on it would drop out of the ray's path as
        // soon as a test steps.
        Body(*target).SetUseGravity(false);
    }
};

TEST_F(QueryTest, RayHitsTheNearestVolumeOnTheMask) {
    struct Case {
        const char* name;
        // Bit n admits layer n, so ~(1 << 1) drops just the wall.
        int mask;
        bool ignoreTriggers;
        const char* hit;
        float distance;
    };
    const Case cases[] = {
        {"everything", kAllLayers, false, "trigger", 1.5f},
        {"no triggers", kAllLayers, true, "wall", 4.5f},
        {"through the wall", ~(1 << 1), true, "target", 7.5f},
        {"target only", 1 << 3, false, "target", 7.5f},
        {"nothing on the mask", 1 << 7, false, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The direction has length 2 on purpose: distances must still come out in world units, so
        // the trigger's front face at 2 − 0.5 gives 1.5, not 0.75.
        bool any = physics.Raycast({0, 0, 0}, {0, 0, 2}, INFINITY, c.mask, hit, c.ignoreTriggers);
        // Stops the test on a mismatch, since the lines below read hit.collider, which a miss does
        // not supply.
        ASSERT_EQ(any, c.hit != nullptr);
        if (!any) continue;
        EXPECT_EQ(hit.collider->node().Name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    }
    RaycastHit hit;
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 1.4f, kAllLayers, hit));  // too short
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10, 1 << 3, hit));
    // The body comes from the volume that was hit; the wall has none, so the same call gives null
    // for it below.
    EXPECT_EQ(hit.rigidbody(), target->Get<Rigidbody>());
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10, 1 << 1, hit));
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(QueryTest, RayFindsABodyAfterItMoved) {
    Step(1);
    // No step follows, so the ray must read the node's new place: 20 less the radius 0.5 is 19.5.
    target->SetPosition({0, 0, 20});
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 3, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
}

TEST_F(QueryTest, RayFindsAVolumeMovedAsideSinceTheLastQuery) {
    // A box on layer 4 at x = −10, seen by a query, then taken to x = −20 by each way a volume moves,
    // across the ray's path: a query that looked only where it was before misses it.
    struct Case {
        const char* name;
        bool kinematic;  // a kinematic body of its own, else a static volume
        void (*move)(QueryTest& t, Node& mover);
    };
    const Case cases[] = {
        {"static volume's node moved", false,
         [](QueryTest&, Node& mover) {
             mover.SetPosition({-20, 0, 5});
         }},
        {"kinematic body's node moved", true,
         [](QueryTest&, Node& mover) {
             mover.SetPosition({-20, 0, 5});
         }},
        {"kinematic body moved through its body", true,
         [](QueryTest&, Node& mover) {
             mover.Get<Rigidbody>()->MovePosition({-20, 0, 5});
         }},
        {"static volume's parent moved", false,
         [](QueryTest&, Node& mover) {
             Node& holder = Node::Create("holder");
             // The true keeps the world position, so the mover stays at x = −10 until its parent's
             // own move carries it to −20.
             mover.SetParent(&holder, true);
             holder.SetPosition({-10, 0, 0});
         }},
        {"static volume moved, seen, moved again", false,
         [](QueryTest& t, Node& mover) {
             mover.SetPosition({-15, 0, 5});
             RaycastHit hit;
             // This query makes the world take in the halfway place, so the second move starts
             // from −15 and not from the stepped position.
             EXPECT_TRUE(t.physics.Raycast({-15, 0, 0}, {0, 0, 1}, 10, 1 << 4, hit));
             mover.SetPosition({-20, 0, 5});
         }},
        {"kinematic body moved, then a step", true,
         [](QueryTest& t, Node& mover) {
             mover.SetPosition({-20, 0, 5});
             t.Step();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& mover = Box("mover", {-10, 0, 5}, Vec3(1), 4);
        if (c.kinematic) Body(mover, 1, true);
        Step();
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast({-10, 0, 0}, {0, 0, 1}, 10, 1 << 4, hit));
        c.move(*this, mover);
        ASSERT_TRUE(physics.Raycast({-20, 0, 0}, {0, 0, 1}, 10, 1 << 4, hit));
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        // The old place must be empty too, or the volume would be found in both.
        EXPECT_FALSE(physics.Raycast({-10, 0, 0}, {0, 0, 1}, 10, 1 << 4, hit));
        // A mover left at x = −20 would answer the next case's ray even if that case's move went
        // unseen. Once it has a parent, the holder is destroyed instead and takes the mover with
        // it.
        Node::DestroyImmediate(*mover.GetScene()->Find(mover.Parent() ? "holder" : "mover"));
    }
}

TEST_F(QueryTest, CapsuleOverlapReturnsVolumesInCreationOrder) {
    struct Case {
        const char* name;
        int mask;
        bool ignoreTriggers;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"everything", kAllLayers, false, {"trigger", "wall", "target"}},
        {"no triggers", kAllLayers, true, {"wall", "target"}},
        {"walls excluded", ~(1 << 1), false, {"trigger", "target"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        // The capsule runs from z = 9 back to z = 1, so sorting by distance from its first point
        // would give the reverse of the expected order.
        for (Collider* col : physics.OverlapCapsule({0, 0, 9}, {0, 0, 1}, 0.3f, c.mask, c.ignoreTriggers))
            names.push_back(col->node().Name());
        EXPECT_EQ(names, c.found);
    }
    // a capsule that stops short of the target, and one that passes beside everything
    EXPECT_EQ(physics.OverlapCapsule({0, 0, 0}, {0, 0, 6}, 0.3f, kAllLayers, false).size(), 2u);
    // The wall reaches x = y = 2 and the capsule's side comes no nearer than 2.7.
    EXPECT_TRUE(physics.OverlapCapsule({3, 3, 0}, {3, 3, 9}, 0.3f, kAllLayers, false).empty());
}

TEST_F(QueryTest, CompoundBodyReportsThePartThatWasHit) {
    Node& body = Node::Create("body");
    body.SetPosition({10, 0, 0});
    Body(body).SetUseGravity(false);
    auto& near = body.Add<BoxCollider>();
    near.SetCenter({0, 0, -1});
    auto& far = body.Add<SphereCollider>();
    far.SetCenter({0, 0, 2});
    // The arm has no body of its own, so its box belongs to the parent's body, as the rigidbody
    // check below confirms.
    Node& arm = Node::Create("arm", &body);
    arm.SetLocalPosition({0, 3, 0});
    auto& armBox = arm.Add<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({10, 0, -10}, {0, 0, 1}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.collider, &near);
    ASSERT_TRUE(physics.Raycast({10, 0, 10}, {0, 0, -1}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.collider, &far);
    ASSERT_TRUE(physics.Raycast({10, 3, 10}, {0, 0, -1}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.collider, &armBox);
    EXPECT_EQ(hit.rigidbody(), body.Get<Rigidbody>());
    // The capsule crosses the sphere at z = 2 but passes the arm, whose box ends at z = 0.5: an
    // overlap lists the parts touched, not the whole body.
    auto found = physics.OverlapCapsule({10, -1, 2}, {10, 4, 2}, 0.1f, kAllLayers, false);
    EXPECT_EQ(found, (std::vector<Collider*>{&far}));
}

TEST_F(QueryTest, ConvexMeshAndCapsuleVolumesAreHit) {
    Node& mesh = Node::Create("mesh");
    mesh.SetPosition({-10, 0, 0});
    auto& hull = mesh.Add<MeshCollider>();
    hull.SetPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});  // a corner tetrahedron
    Node& pill = Node::Create("pill");
    pill.SetPosition({-20, 0, 0});
    auto& capsule = pill.Add<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(4);
    capsule.SetDirection(0);  // along x: reaches x = −22 … −18
    RaycastHit hit;
    // Locally the ray runs at x = 0.2, y = 0.1, so it meets the slanted face at z = 1 − 0.3 = 0.7.
    // A 4 cm margin along that face's normal is 0.04 × √3 ≈ 0.07 along z, which the tolerance of
    // 0.08 covers.
    ASSERT_TRUE(physics.Raycast({-9.8f, 0.1f, 5}, {0, 0, -1}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.collider, &hull);
    EXPECT_NEAR(hit.point.z, 0.7f, 0.08f);  // the face x + y + z = 1, plus the hull's 4 cm margin
    // The height of 4 includes the round caps: the near tip is at −20 + 2 = −18, 4 from the start.
    // Caps added on top would give 3.5.
    ASSERT_TRUE(physics.Raycast({-14, 0, 0}, {-1, 0, 0}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.collider, &capsule);
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
