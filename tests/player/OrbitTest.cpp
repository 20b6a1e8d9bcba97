#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/math/Rotation.h"
#include "engine/render/ParticleEffect.h"
#include "game/Game.h"
#include "records/Components.h"
#include "screens/Screens.h"
#include "screens/UI.h"
#include "support/LevelFixture.h"

using engine::Vec2;
using engine::Vec3;
using game::GameState;
using game::PointType;

namespace {

constexpr float kPi = 3.14159265358979f;
const Vec3 kCentre{0, 0, 10};  // the fixture's first enemy

// Degrees of orbit for `distance` travelled along a circle of `radius`.
float Degrees(float distance, float radius) {
    return distance * 360 / (2 * kPi * radius);
}

struct OrbitTest : ::testing::Test {
    fixture::GameWorld w;

    void SetUp() override {
        fixture::NeverChoosePoints(*w.settings);
        w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Head}));
        w.PlayToPlaying();
    }
    engine::Node& fighter() { return w.player().node(); }
    game::Direction& direction() { return w.world().AddOrGet<game::Direction>(w.playerEntity()); }
};

TEST(OrbitStartTest, TheLevelPlaysOnTapsAndTheOrbitStartsWhereTheFighterHangs) {
    fixture::GameWorld w;
    fixture::NeverChoosePoints(*w.settings);
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Head}));
    w.Frame();
    engine::Node& hand = w.ui().GameScreen->AnimatorHand->node();
    w.Tap();
    EXPECT_EQ(w.runtime().GameState, GameState::PreStart);
    EXPECT_TRUE(hand.ActiveSelf());
    w.Tap();
    EXPECT_EQ(w.runtime().GameState, GameState::Playing);
    EXPECT_FALSE(hand.ActiveSelf());  // the tap that starts play hides the hint

    w.player().WindFX->Play();
    w.Frame(120);  // the intro ends and the orbit is taken up around the enemy
    ecs::Entity fighter = w.playerEntity();
    ASSERT_TRUE(w.world().Has<game::PolarCoordinates>(fighter));
    const auto& orbit = w.world().AddOrGet<game::PolarCoordinates>(fighter);
    EXPECT_EQ(orbit.Center, kCentre);
    EXPECT_FLOAT_EQ(orbit.Radius, 6);  // the start point stands 6 in front of the enemy, 2 up
    EXPECT_FLOAT_EQ(orbit.Y, 2);
    EXPECT_FLOAT_EQ(orbit.Angle, 0);  // the enemy's facing
    EXPECT_FLOAT_EQ(orbit.MinHeight, 0);
    EXPECT_FLOAT_EQ(orbit.MaxHeight, 5);
    EXPECT_TRUE(w.world().Has<game::Controllabe>(fighter));
    EXPECT_FALSE(w.world().Has<game::RotateFlag>(fighter));
    EXPECT_FALSE(w.player().WindFX->isPlaying());
}

TEST_F(OrbitTest, OneSecondOfFullRightDeflectionLowersTheAngleByTheArcOverTheCircumference) {
    auto& orbit = w.PlaceOnOrbit(kCentre, 5, 0, 2);
    w.Joystick({1, 0});  // the landing frame has no deflection yet
    EXPECT_FLOAT_EQ(orbit.Angle, 0);
    w.Frame(60);
    // FlySideSpeed 10 for one second: 10 units along a circle of radius 5.
    EXPECT_NEAR(orbit.Angle, -Degrees(10, 5), 1e-3f);  // about -114.6 degrees
    EXPECT_FLOAT_EQ(orbit.Y, 2);
    EXPECT_FLOAT_EQ(direction().value.x, 1);
    // The fighter trails its orbit point; once the point holds still it settles on the circle, facing in.
    w.Joystick({0, 0});
    w.Frame(90);
    Vec3 toCentre = kCentre - fighter().Position();
    EXPECT_NEAR(glm::length(Vec3(toCentre.x, 0, toCentre.z)), 5, 0.01f);
    EXPECT_GT(glm::dot(glm::normalize(Vec3(toCentre.x, 0, toCentre.z)), fighter().Forward()), 0.99f);
}

TEST_F(OrbitTest, AngleWrapsWithTheSignOfWhereItWasGoing) {
    struct Case {
        float start;
        float stick;  // full deflection, right or left
        float expected;
    };
    const Case cases[] = {
        {-350, 1, -10},  // -370 keeps its sign
        {350, -1, 10},   // 370
        {10, 1, -10},    // crossing 0 goes negative, not to 350
        {-10, -1, 10},  {359, -1, 19},
    };
    // On a circle of circumference 360 one unit is one degree; one frame then travels 20 units.
    const float radius = 360 / (2 * kPi);
    w.settings->FlySideSpeed = 20 * 60;
    w.Joystick({0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        auto& orbit = w.PlaceOnOrbit(kCentre, radius, c.start, 2);
        w.Joystick({c.stick, 0});
        w.Frame();
        EXPECT_NEAR(orbit.Angle, c.expected, 1e-3f);
    }
}

TEST_F(OrbitTest, HeightStaysWithinItsLimitsTheLowerOneTestedFirst) {
    struct Case {
        const char* name;
        float minHeight, maxHeight, start, stickY;
        int frames;
        float expected;
    };
    const Case cases[] = {
        {"held up at the top", 0, 5, 5, 1, 10, 5},
        {"held down at the bottom", 1, 5, 1, -1, 10, 1},
        {"below crossed limits: the lower one", 4, 2, 1, 0, 1, 4},
        {"between crossed limits: still below the lower one", 4, 2, 3, 0, 1, 4},
        {"above crossed limits: the upper one", 4, 2, 5, 0, 1, 2},
        {"on the lower of crossed limits: the upper one", 4, 2, 4, 0, 1, 2},
        {"crossed limits flip every frame", 4, 2, 1, 0, 2, 2},
    };
    w.Joystick({0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& orbit = w.PlaceOnOrbit(kCentre, 5, 0, c.start);
        orbit.MinHeight = c.minHeight;
        orbit.MaxHeight = c.maxHeight;
        w.Joystick({0, c.stickY});
        w.Frame(c.frames);
        EXPECT_FLOAT_EQ(orbit.Y, c.expected);
    }
}

TEST_F(OrbitTest, LiftingTheFingerLetsTheSteeringDieAwayWhileTheFighterGlides) {
    w.settings->EnemyPreAttackWaitTime = 1000;  // the enemy winds up for longer than the glide lasts
    auto& orbit = w.PlaceOnOrbit(kCentre, 5, 0, 2);
    w.Joystick({1, 0});
    w.Frame();
    ASSERT_FLOAT_EQ(direction().value.x, 1);
    w.Release();
    w.Frame();
    ecs::Entity fighterEntity = w.playerEntity();
    EXPECT_TRUE(w.world().Has<game::FindPointEvent>(fighterEntity));
    EXPECT_TRUE(w.world().Has<game::Speed>(fighterEntity));  // still gliding
    EXPECT_NEAR(direction().value.x, 1 - 4.0f / 60, 1e-6f);  // FlySideSpeedDown 4 at 60 frames a second

    w.Frame(29);
    EXPECT_NEAR(direction().value.x, std::pow(1 - 4.0f / 60, 30.0f), 1e-5f);
    // It only approaches zero: the fighter creeps on, ever more slowly.
    float angle = orbit.Angle;
    w.Frame(600);
    EXPECT_GT(direction().value.x, 0);
    EXPECT_LT(orbit.Angle, angle);
    EXPECT_TRUE(w.world().Has<game::Speed>(fighterEntity));

    w.Joystick({0, 1});  // a finger down again withdraws the request for an attack
    EXPECT_FALSE(w.world().Has<game::FindPointEvent>(fighterEntity));
}

TEST_F(OrbitTest, AFrameLongerThanTheFollowTimeLandsExactlyOnTheOrbitPointFacingTheCentre) {
    w.PlaceOnOrbit(kCentre, 5, 0, 2);
    w.Joystick({0, 0});
    fighter().SetPositionAndRotation({7, 4, -3}, engine::FromEuler({20, 45, 10}));
    w.Joystick({0.6f, 0.4f});
    w.Frame(0.3f);  // PlayerRotateAroundSpeed 4: any frame over a quarter second covers the whole way

    // 0.6 × 10 × 0.3 units along the circle, 0.4 × 10 × 0.3 up.
    float angle = -Degrees(1.8f, 5);
    float a = glm::radians(angle);
    Vec3 expected = kCentre + Vec3(5 * std::sin(a), 2 + 1.2f, 5 * std::cos(a));
    Vec3 at = fighter().Position();
    EXPECT_NEAR(at.x, expected.x, 1e-4f);
    EXPECT_NEAR(at.y, expected.y, 1e-4f);
    EXPECT_NEAR(at.z, expected.z, 1e-4f);
    Vec3 forward = fighter().Forward();  // straight at the centre, upright
    EXPECT_NEAR(forward.x, -std::sin(a), 1e-5f);
    EXPECT_NEAR(forward.y, 0, 1e-5f);
    EXPECT_NEAR(forward.z, -std::cos(a), 1e-5f);
    EXPECT_NEAR(fighter().Up().y, 1, 1e-5f);
}

TEST_F(OrbitTest, ARadiusWithoutAnAngleStepKeepsTheAngleAndStillAppliesTheHeight) {
    const float radii[] = {0, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
    w.Joystick({0, 0});
    for (float radius : radii) {
        SCOPED_TRACE(radius);
        auto& orbit = w.PlaceOnOrbit(kCentre, radius, 30, 2);
        fighter().SetPosition(kCentre + Vec3(0, 2, 0));  // right above the centre
        w.Joystick({0.6f, 0.8f});
        w.Frame(15);
        EXPECT_FLOAT_EQ(orbit.Angle, 30);
        EXPECT_NEAR(orbit.Y, 2 + 0.8f * 10 * 15 / 60, 1e-4f);
        Vec3 at = fighter().Position();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        EXPECT_FLOAT_EQ(at.x, 0);
        EXPECT_FLOAT_EQ(at.z, 10);
    }
}

TEST_F(OrbitTest, SteeringWaitsForControlAndStopsDuringADash) {
    auto& orbit = w.PlaceOnOrbit(kCentre, 5, 0, 2);
    ecs::Entity fighterEntity = w.playerEntity();
    w.world().Del<game::Controllabe>(fighterEntity);
    w.Joystick({1, 0});
    w.Frame(10);
    EXPECT_FALSE(w.world().Has<game::Speed>(fighterEntity));  // parked: no steering without control
    EXPECT_FLOAT_EQ(orbit.Angle, 0);

    // Steering, then a dash: the steering vector keeps its last value and the orbit pass goes on with it.
    w.world().AddOrGet<game::Controllabe>(fighterEntity);
    w.Frame();
    ASSERT_FLOAT_EQ(direction().value.x, 1);
    w.world().AddOrGet<game::MoveFlag>(fighterEntity);
    w.Joystick({-1, 0});
    float angle = orbit.Angle;
    w.Frame();
    EXPECT_FLOAT_EQ(direction().value.x, 1);
    EXPECT_LT(orbit.Angle, angle);
}

TEST_F(OrbitTest, OffTheOrbitTheFighterTurnsTowardsTheEnemyOnceItsReloadIsOver) {
    ecs::Entity fighterEntity = w.playerEntity();
    w.world().Del<game::PolarCoordinates>(fighterEntity);
    w.world().AddOrGet<game::RotateFlag>(fighterEntity);
    w.world().AddOrGet<game::ReloadTime>(fighterEntity).delayForAttack = 0.5f;
    fighter().SetPositionAndRotation({6, 2, 10}, engine::IdentityQuat());  // beside the enemy, facing +z
    w.settings->PlayerRotationSpeed = 6;

    w.Frame(20);
    EXPECT_NEAR(fighter().Forward().z, 1, 1e-5f);  // the reload holds the turn
    w.Frame(20);
    EXPECT_FALSE(w.world().Has<game::ReloadTime>(fighterEntity));
    w.Frame(60);
    // Towards the enemy's middle point, level: its direction is (-1, 0, 0).
    EXPECT_NEAR(fighter().Forward().x, -1, 1e-3f);
    EXPECT_NEAR(fighter().Forward().y, 0, 1e-5f);
}

}  // namespace
