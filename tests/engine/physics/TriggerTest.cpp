#include <algorithm>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

struct TriggerTest : PhysicsTest {
    std::vector<std::string> lines;
    // The scene goes first: its volumes still report their exits into `lines` as they go.
    void TearDown() override { app.Scenes().UnloadAll(); }
    Node& Logged(Node& node) {
        node.Add<TriggerLog>().lines = &lines;
        return node;
    }
    /// A static trigger box "zone" at the origin and a kinematic ball "ball" at x.
    Node& Zone() {
        Node& zone = Logged(Box("zone", {0, 0, 0}, Vec3(2)));
        zone.Get<BoxCollider>()->SetTrigger(true);
        return zone;
    }
    Node& KinematicBall(float x) {
        Node& ball = Logged(Ball("ball", {x, 0, 0}));
        Body(ball, 1, true);
        return ball;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(TriggerTest, EnterAndExitReachBothNodesOnce) {
    Zone();
    Node& ball = KinematicBall(-3);
    for (int i = 0; i <= 60; ++i) {
        ball.SetPosition({-3 + 0.1f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_EQ(lines, (Lines{"zone enter ball", "ball enter zone", "zone exit ball", "ball exit zone"}));
}

TEST_F(TriggerTest, FallingDynamicBallEntersAndLeavesOnce) {
    Zone();
    Node& ball = Logged(Ball("ball", {0, 4, 0}, 0.25f));
    Body(ball);
    Step(60);
    EXPECT_EQ(lines, (Lines{"zone enter ball", "ball enter zone", "zone exit ball", "ball exit zone"}));
}

TEST_F(TriggerTest, TwoStaticVolumesNeverTrigger) {
    // like a common engine: some rigid body has to take part
    Zone();
    Logged(Ball("rock", {0, 0, 0}));
    Step(5);
    EXPECT_TRUE(lines.empty());
}

TEST_F(TriggerTest, VolumeThatGoesWhileInsideSendsItsExit) {
    struct Case {
        const char* name;
        void (*leave)(Node& ball);
        Lines expected;
        bool atOnce;  // before the next step
    };
    const Case cases[] = {
        {"disabled",
         [](Node& b) { b.Get<SphereCollider>()->SetEnabled(false); },
         {"zone exit ball", "ball exit zone"},
         true},
        // an inactive node's behaviours hear nothing; the zone still hears the exit
        {"deactivated", [](Node& b) { b.SetActive(false); }, {"zone exit ball"}, true},
        {"destroyed", [](Node& b) { Node::Destroy(b); }, {"zone exit ball", "ball exit zone"}, false},
        // a static ball in a static zone: no longer a trigger contact, found by the next step
        {"body removed",
         [](Node& b) { b.Get<Rigidbody>()->SetEnabled(false); },
         {"zone exit ball", "ball exit zone"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& zone = Zone();
        Node& ball = KinematicBall(0);
        Ref<Node> ballRef(ball);
        Step(2);
        ASSERT_EQ(lines, (Lines{"zone enter ball", "ball enter zone"}));
        lines.clear();
        c.leave(ball);
        if (c.atOnce) {
            EXPECT_EQ(lines, c.expected);
        }
        Step(3);
        EXPECT_EQ(lines, c.expected);
        lines.clear();
        Node::DestroyImmediate(zone);
        if (ballRef) Node::DestroyImmediate(ball);
        Step();
        EXPECT_TRUE(lines.empty());
    }
}

TEST_F(TriggerTest, VolumeThatJumpsFromTheMiddleOutOfTheZoneLeavesIt) {
    // Bullet keeps a contact between two plain shapes while one passes on through the other's middle,
    // until its broadphase gets round to the pair: among many pairs, that takes steps.
    for (int i = 0; i < 10; ++i) Body(Ball("crowd", {50, 0, 0.1f * static_cast<float>(i)}), 1, true);
    const Vec3 jumps[] = {{10, 0, 0}, {-10, 0, 0}, {0, 10, 0}, {0, -10, 0}, {0, 0, 10}, {0, 0, -10}};
    for (Vec3 jump : jumps) {
        SCOPED_TRACE(::testing::Message() << jump.x << " " << jump.y << " " << jump.z);
        Node& zone = Zone();
        Node& ball = KinematicBall(0);
        Step(2);
        ASSERT_EQ(lines, (Lines{"zone enter ball", "ball enter zone"}));
        lines.clear();
        ball.SetPosition(jump);
        Step(2);
        EXPECT_EQ(lines, (Lines{"zone exit ball", "ball exit zone"}));
        lines.clear();
        Node::DestroyImmediate(zone);
        Node::DestroyImmediate(ball);
    }
}

TEST_F(TriggerTest, ReEnabledVolumeEntersAgain) {
    Zone();
    Node& ball = KinematicBall(0);
    Step(2);
    ball.Get<SphereCollider>()->SetEnabled(false);
    ball.Get<SphereCollider>()->SetEnabled(true);
    lines.clear();
    Step(2);
    EXPECT_EQ(lines, (Lines{"zone enter ball", "ball enter zone"}));
}

TEST_F(TriggerTest, TriggerOnAMovingBodyCatchesStaticVolumes) {
    // the fighter's case: a trigger on a kinematic body flying past static volumes
    Logged(Box("wall", {0, 0, 0}, Vec3(1)));
    Logged(Box("pillar", {0, 0, 3}, Vec3(1)));
    Node& flyer = Logged(Node::Create("flyer"));
    Body(flyer, 1, true);
    auto& sense = flyer.Add<SphereCollider>();
    sense.SetTrigger(true);
    flyer.SetPosition({-3, 0, 0});
    Step();
    for (int i = 0; i < 30; ++i) {
        flyer.SetPosition({-3 + 0.2f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_EQ(lines, (Lines{"wall enter flyer", "flyer enter wall", "wall exit flyer", "flyer exit wall"}));
}

TEST_F(TriggerTest, TriggerFollowsItsBodyGoingAndComing) {
    // a trigger without a body sees no static volume: it leaves the wall when its body goes, and
    // enters it again with a new body, its own shape unchanged throughout
    Logged(Box("wall", {0, 0, 0}, Vec3(1)));
    Node& flyer = Logged(Node::Create("flyer"));
    Rigidbody& body = Body(flyer, 1, true);
    flyer.Add<SphereCollider>().SetTrigger(true);
    Step(2);
    EXPECT_EQ(lines, (Lines{"wall enter flyer", "flyer enter wall"}));
    lines.clear();
    Node::DestroyImmediate(body);
    Step(2);
    EXPECT_EQ(lines, (Lines{"wall exit flyer", "flyer exit wall"}));
    lines.clear();
    Body(flyer, 1, true);
    Step(2);
    EXPECT_EQ(lines, (Lines{"wall enter flyer", "flyer enter wall"}));
}

TEST_F(TriggerTest, WhatRidesOnAFallingBodyGoesDownWithIt) {
    // Nothing but the fall moves a node here, and the world keeps up with it between the steps: what
    // follows the body's node (beside it, where its own volume never meets the pad) must cross the pad.
    struct Case {
        const char* name;
        void (*ride)(TriggerTest& t, Node& faller);
        const char* seen;
    };
    const Case cases[] = {
        {"trigger on the body's own node",
         [](TriggerTest&, Node& faller) {
             auto& sense = faller.Add<SphereCollider>();
             sense.SetRadius(0.3f);
             sense.SetCenter({3, 0, 0});
             sense.SetTrigger(true);
         },
         "faller enter pad"},
        {"trigger on a child node",
         [](TriggerTest& t, Node& faller) {
             Node& rider = t.Logged(Node::Create("rider", &faller));
             rider.SetLocalPosition({3, 0, 0});
             rider.Add<SphereCollider>().SetRadius(0.3f);
             rider.Get<SphereCollider>()->SetTrigger(true);
         },
         "rider enter pad"},
        {"kinematic body on a child node",
         [](TriggerTest& t, Node& faller) {
             Node& rider = t.Logged(t.Ball("rider", {0, 0, 0}, 0.3f));
             rider.SetParent(&faller);
             rider.SetLocalPosition({3, 0, 0});
             t.Body(rider, 1, true);
         },
         "rider enter pad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& pad = Logged(Box("pad", {3, 0, 0}, {1.5f, 1, 1.5f}));
        pad.Get<BoxCollider>()->SetTrigger(true);
        Node& faller = Logged(Box("faller", {0, 4, 0}, Vec3(1)));
        Body(faller);
        c.ride(*this, faller);
        Step(60);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.seen), lines.end());
        EXPECT_LT(faller.Position().y, 0);
        app.Scenes().UnloadAll();
        lines.clear();
    }
}

TEST_F(TriggerTest, ResizedTriggerPicksUpTheChange) {
    Node& zone = Zone();
    KinematicBall(4);
    Step(2);
    EXPECT_TRUE(lines.empty());
    zone.Get<BoxCollider>()->SetSize(Vec3(10));
    Step(2);
    EXPECT_EQ(lines, (Lines{"zone enter ball", "ball enter zone"}));
}

}  // namespace
}  // namespace engine::testing
