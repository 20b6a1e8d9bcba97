#include <cmath>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, DynamicFallsAndKinematicStays) {
    Rigidbody& falling = Body(Box("falling", {0, 10, 0}, Vec3(1)));
    Rigidbody& held = Body(Box("held", {5, 10, 0}, Vec3(1)), 1, true);
    Step(50);
    // one second: ½gt² = 4.905 continuous, the stepped integrator drops g·dt²·n(n+1)/2
    EXPECT_NEAR(falling.node().Position().y, 10 - DropAfter(50), 1e-3f);
    EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3f);
    EXPECT_EQ(held.node().Position(), Vec3(5, 10, 0));
    EXPECT_EQ(held.velocity(), Vec3(0));
}

TEST_F(RigidbodyTest, SwitchingKinematicAndGravityMidFall) {
    struct Case {
        const char* name;
        void (*toggle)(Rigidbody&, bool on);
    };
    const Case cases[] = {
        {"kinematic", [](Rigidbody& b, bool held) { b.SetKinematic(held); }},
        {"gravity", [](Rigidbody& b, bool held) { b.SetUseGravity(!held); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody& body = Body(Box(c.name, {0, 20, 0}, Vec3(1)));
        Step(25);
        float y0 = body.node().Position().y;
        EXPECT_NEAR(y0, 20 - DropAfter(25), 1e-3f);
        c.toggle(body, true);
        Step(25);
        float y1 = body.node().Position().y;
        if (std::string(c.name) == "kinematic") {
            EXPECT_EQ(y1, y0);  // frozen where it was switched, no leftover velocity
            c.toggle(body, false);
            Step(25);
            EXPECT_NEAR(body.node().Position().y, y1 - DropAfter(25), 1e-3f);  // falls again from rest
        } else {
            EXPECT_NEAR(y1, y0 - 25 * kDt * 25 * kDt * 9.81f, 1e-3f);  // keeps its speed, gains none
            c.toggle(body, false);
            Step(25);
            EXPECT_LT(body.velocity().y, -9.81f * 50 * kDt + 1e-3f);
        }
        Node::DestroyImmediate(body.node());
    }
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsNodeAndPushesDynamicOnes) {
    Rigidbody& pusher = Body(Box("pusher", {0, 0, 0}, Vec3(1)), 1, true);
    Rigidbody& box = Body(Box("box", {1.5f, 0, 0}, Vec3(1)));
    box.SetUseGravity(false);
    for (int i = 0; i < 30; ++i) {
        pusher.node().SetPosition({0.05f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_GT(box.node().Position().x, 1.5f + 0.5f);
    EXPECT_GE(box.node().Position().x - pusher.node().Position().x, 0.95f);  // not inside each other
}

TEST_F(RigidbodyTest, MovingADynamicNodeTeleportsItsBody) {
    Rigidbody& body = Body(Ball("ball", {0, 10, 0}));
    Step(10);
    body.node().SetPosition({3, 50, 0});
    Step();
    EXPECT_NEAR(body.node().Position().x, 3, 1e-5f);
    EXPECT_GT(body.node().Position().y, 49);
}

TEST_F(RigidbodyTest, ForceModesGiveTheirVelocityChange) {
    struct Case {
        ForceMode mode;
        float expected;  // Δv of a 2 kg body pushed with 10 units for one step
    };
    const Case cases[] = {{ForceMode::Force, 10 * kDt / 2},
                          {ForceMode::Impulse, 10.0f / 2},
                          {ForceMode::VelocityChange, 10},
                          {ForceMode::Acceleration, 10 * kDt}};
    for (const Case& c : cases) {
        Rigidbody& body = Body(Ball("ball", {0, 0, 0}), 2);
        body.SetUseGravity(false);
        body.AddForce({10, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        Step();  // a push is used once
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        Node::DestroyImmediate(body.node());
    }
}

TEST_F(RigidbodyTest, RelativeTorqueTurnsAboutTheBodysOwnAxis) {
    Rigidbody& body = Body(Ball("ball", {0, 0, 0}));
    body.SetUseGravity(false);
    body.SetAngularDrag(0);
    // the body's own x axis points along world +z after a quarter turn about y (left-handed)
    body.node().SetRotation(glm::angleAxis(glm::radians(-90.0f), kUp));
    body.AddRelativeTorque({2, 0, 0}, ForceMode::VelocityChange);
    Step();
    Vec3 w = body.angularVelocity();
    Vec3 expected = body.node().Rotation() * Vec3(2, 0, 0);
    EXPECT_NEAR(glm::length(w - expected), 0, 1e-3f) << w.x << " " << w.y << " " << w.z;
    EXPECT_GT(std::abs(expected.z), 1.9f);
}

TEST_F(RigidbodyTest, ForceAtAnOffCentrePointAlsoTurns) {
    Rigidbody& body = Body(Box("box", {0, 0, 0}, Vec3(1)));
    body.SetUseGravity(false);
    body.AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
    body.AddForceAtPosition({0, 0, 1}, {0, 0, 0}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(body.velocity().z, 2, 1e-4f);
    // r × J = (0.5,0,0) × (0,0,1) = (0,−0.5,0); a 1 kg unit box has I = 1/6
    EXPECT_NEAR(body.angularVelocity().y, -0.5f * 6, 0.05f);
}

struct Explosion {
    float surfaceDistance;
    float speed;  // |Δv| for F = 10, R = 5, 1 kg, as an impulse
};

TEST_F(RigidbodyTest, ExplosionFallsOffToZeroAtItsRadius) {
    const Explosion cases[] = {{1, 8}, {2.5f, 5}, {3.9f, 2.2f}, {5.1f, 0}};
    std::vector<Rigidbody*> boxes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // unit boxes along +x, each on its own row so that they do not shield each other
        float z = 3.0f * static_cast<float>(i);
        Rigidbody& box = Body(Box("box", {cases[i].surfaceDistance + 0.5f, 0, z}, Vec3(1)));
        box.SetUseGravity(false);
        box.AddExplosionForce(10, {0, 0, z}, 5, 0, ForceMode::Impulse);
        boxes.push_back(&box);
    }
    Step();
    for (size_t i = 0; i < std::size(cases); ++i) {
        Vec3 v = boxes[i]->velocity();
        EXPECT_NEAR(glm::length(v), cases[i].speed, 0.02f) << cases[i].surfaceDistance;
        if (cases[i].speed > 0) {
            EXPECT_GT(v.x, 0.99f * glm::length(v));  // straight away from the centre
        }
    }
}

TEST_F(RigidbodyTest, ExplosionModesAndUpwardsModifier) {
    Rigidbody& forced = Body(Box("forced", {1.5f, 0, 0}, Vec3(1)));
    Rigidbody& lifted = Body(Box("lifted", {1.5f, 0, 10}, Vec3(1)));
    Rigidbody& inside = Body(Box("inside", {0, 0, 20}, Vec3(1)));
    for (Rigidbody* b : {&forced, &lifted, &inside}) b->SetUseGravity(false);
    forced.AddExplosionForce(10, {0, 0, 0}, 5);  // continuous force: one step's worth
    lifted.AddExplosionForce(10, {0, 0, 10}, 5, 1, ForceMode::Impulse);
    inside.AddExplosionForce(10, {0, 0, 20}, 5, 0, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(forced.velocity().x, 8 * kDt, 1e-3f);
    // the centre used for the direction is lowered by 1: the push points up as much as out
    Vec3 v = lifted.velocity();
    EXPECT_NEAR(v.y, v.x, 1e-3f);
    EXPECT_NEAR(glm::length(v), 8, 1e-2f);
    // centre inside the body, at its centre of mass: no direction to push in
    EXPECT_NEAR(glm::length(inside.velocity()), 0, 1e-4f);
}

TEST_F(RigidbodyTest, CollidersOnChildNodesJoinTheBody) {
    Node& root = Box("root", {0, 10, 0}, Vec3(1));
    Rigidbody& body = Body(root);
    Node& arm = Node::Create("arm", &root);
    arm.SetLocalPosition({2, 0, 0});
    auto& armBox = arm.Add<BoxCollider>();
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    EXPECT_EQ(armBox.attachedRigidbody(), &body);
    Step(150);
    // both boxes rest on the floor: the arm did not fall through on its own, nor drag the body down
    EXPECT_NEAR(root.Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(arm.Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(arm.Position() - root.Position()), 2, 1e-3f);
    // the centre of mass is halfway between the two equal boxes
    EXPECT_NEAR(glm::length(body.WorldCenterOfMass() - (root.Position() + arm.Position()) * 0.5f), 0, 1e-3f);
}

TEST_F(RigidbodyTest, LayerMatrixLetsBodiesPassThrough) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20}, 6);
    Rigidbody& ghost = Body(Ball("ghost", {0, 2, 0}, 0.5f, 5));
    Rigidbody& solid = Body(Ball("solid", {3, 2, 0}, 0.5f, 4));
    physics.SetLayerCollision(5, 6, false);
    EXPECT_FALSE(physics.LayersCollide(6, 5));
    EXPECT_TRUE(physics.LayersCollide(4, 6));
    Step(100);
    EXPECT_LT(ghost.node().Position().y, -5);
    EXPECT_NEAR(solid.node().Position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, SameSceneTwiceGivesTheSamePosesBitForBit) {
    auto run = [] {
        App app;
        std::vector<Node*> nodes;
        Node& floor = Node::Create("floor");
        floor.SetPosition({0, -0.5f, 0});
        floor.Add<BoxCollider>().SetSize({30, 1, 30});
        for (int i = 0; i < 30; ++i) {
            Node& n = Node::Create(std::to_string(i));
            n.SetPosition(
                {0.3f * static_cast<float>(i % 3), 0.6f + 1.05f * static_cast<float>(i / 3), 0.2f * (i % 2)});
            n.SetRotation(glm::angleAxis(0.1f * static_cast<float>(i), glm::normalize(Vec3(1, 1, 0))));
            if (i % 2) {
                n.Add<BoxCollider>();
            } else {
                n.Add<SphereCollider>();
            }
            n.Add<Rigidbody>();
            nodes.push_back(&n);
        }
        for (int f = 0; f < 120; ++f) {
            if (f == 40)
                nodes[0]->Get<Rigidbody>()->AddExplosionForce(300, {0, 0, 0}, 6, 0.5f, ForceMode::Impulse);
            app.Frame(0.02f);
        }
        std::vector<float> poses;
        for (Node* n : nodes) {
            Vec3 p = n->Position();
            Quat q = n->Rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return poses;
    };
    std::vector<float> first = run();
    std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

}  // namespace
}  // namespace engine::testing
