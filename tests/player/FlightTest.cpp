#include <gtest/gtest.h>

#include <cmath>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/Game.h"
#include "records/Components.h"
#include "support/LevelFixture.h"

using engine::Vec2;
using engine::Vec3;
using game::GameState;
using game::PointType;

namespace {

// Frames of 1/64 s keep the flight's progress and the countdowns exact in binary.
constexpr float kStep = 1.0f / 64;

fixture::LevelBuilder TwoEnemies() {
    return fixture::LevelBuilder().Enemy({PointType::Head}).Enemy({PointType::Head});
}

// What the hand-over to enemy `index` leaves on the fighter: a reload of `reload` seconds, then a
// flight from `start` to that enemy's start point, with the orbit and the control gone.
void HandOver(fixture::GameWorld& w, size_t index, Vec3 start, float reload) {
    ecs::World& world = w.world();
    ecs::Entity fighter = w.playerEntity();
    w.runtime().CurrentEnemy = w.game().SceneData.Enemies.at(index);
    w.runtime().IndexEnemy = static_cast<int>(index);
    auto& flight = world.AddOrGet<game::MoveToStartPointFlag>(fighter);
    flight.start = start;
    flight.time = 0;
    world.AddOrGet<game::RotateFlag>(fighter);
    world.AddOrGet<game::ReloadTime>(fighter).delayForAttack = reload;
    world.Del<game::PolarCoordinates>(fighter);
    world.Del<game::Controllabe>(fighter);
    world.Del<game::FindPointEvent>(fighter);
}

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(FlightTest, FlightToAStartPointFrameByFrameAndItsArrival) {
    struct Case {
        const char* name;
        size_t enemy;
        float firstSpeed, nextSpeed;  // the one that applies gives a quarter of the way per frame
    };
    const Case cases[] = {
        {"to the second enemy, at the speed of later flights", 1, 64, 16},
        {"to the first enemy, at the speed of the first flight", 0, 16, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::GameWorld w;
        fixture::NeverChoosePoints(*w.settings);
        w.settings->FlyToStartPointSpeed = c.firstSpeed;
        w.settings->FlyToNextStartPointSpeed = c.nextSpeed;
        w.settings->ReloadTime = 0.25f;
        w.LoadLevel(TwoEnemies());
        w.PlayToPlaying();
        ecs::World& world = w.world();
        ecs::Entity fighter = w.playerEntity();
        game::EnemyActor& enemy = w.enemy(c.enemy);
        engine::Node& root = w.player().node();
        const Vec3 parked = root.Position();
        const Vec3 start{3, 2.5f, 20};
        const Vec3 goal = enemy.StartPoint->Position();
        HandOver(w, c.enemy, start, w.settings->ReloadTime);

        for (int i = 0; i < 16; ++i) w.Frame(kStep);  // the reload holds the flight
        ExpectNear(root.Position(), parked);
        EXPECT_FLOAT_EQ(world.AddOrGet<game::MoveToStartPointFlag>(fighter).time, 0);

        // The reload ends and the flight starts in the same frame, from where the last attack began.
        for (int quarter = 0; quarter < 4; ++quarter) {
            w.Frame(kStep);
            ExpectNear(root.Position(), start + (goal - start) * (quarter / 4.0f));
            EXPECT_FALSE(world.Has<game::Controllabe>(fighter));
        }
        // The frame that reached 1 still moved; this one only ends the flight, and the orbit is taken up.
        w.Frame(kStep);
        ExpectNear(root.Position(), start + (goal - start) * 0.75f);
        EXPECT_FALSE(world.Has<game::MoveToStartPointFlag>(fighter));
        ASSERT_TRUE(world.Has<game::PolarCoordinates>(fighter));
        const auto& orbit = world.AddOrGet<game::PolarCoordinates>(fighter);
        Vec3 centre = enemy.node().Position();
        EXPECT_EQ(orbit.Center, centre);
        EXPECT_FLOAT_EQ(orbit.Radius,
                        glm::length(Vec3(root.Position().x - centre.x, 0, root.Position().z - centre.z)));
        EXPECT_FLOAT_EQ(orbit.Y, root.Position().y);
        EXPECT_FLOAT_EQ(orbit.Angle, 0);
        EXPECT_TRUE(world.Has<game::Controllabe>(fighter));
        EXPECT_FALSE(world.Has<game::RotateFlag>(fighter));
        EXPECT_FALSE(world.Has<game::AddPolarEvent>(fighter));
        // The enemy is ready, with a second before it may attack.
        EXPECT_TRUE(world.Has<game::ReadyFlag>(enemy.Entity));
        EXPECT_NEAR(world.AddOrGet<game::ReloadTime>(enemy.Entity).delayForAttack, 1, kStep + 1e-6f);

        Vec3 arrived = root.Position();
        for (int i = 0; i < 10; ++i) w.Frame(kStep);
        ExpectNear(root.Position(), arrived);  // parked until the finger steers
    }
}

TEST(FlightTest, ArrivingAtAnEnemyWhoseEntityIsGoneStillTakesUpTheOrbit) {
    fixture::GameWorld w;
    w.settings->FlyToNextStartPointSpeed = 16;
    w.LoadLevel(TwoEnemies());
    w.PlayToPlaying();
    game::EnemyActor& enemy = w.enemy(1);
    ecs::Entity gone = enemy.Entity;
    w.world().Destroy(gone);
    HandOver(w, 1, w.player().node().Position(), 0);
    for (int i = 0; i < 6; ++i) w.Frame(kStep);
    EXPECT_FALSE(gone.IsAlive());
    EXPECT_FALSE(w.world().Has<game::MoveToStartPointFlag>(w.playerEntity()));
    ASSERT_TRUE(w.world().Has<game::PolarCoordinates>(w.playerEntity()));
    EXPECT_EQ(w.world().AddOrGet<game::PolarCoordinates>(w.playerEntity()).Center, enemy.node().Position());
    EXPECT_FALSE(w.log.Contains("missing reference"));
}

TEST(FlightTest, ReloadGaugeFillsOverTheReloadAndGoesWithIt) {
    struct Case {
        const char* name;
        float start;
        bool shown;       // only a reload of exactly the set length shows the gauge
        float firstFill;  // after the first frame
        int framesToEnd;  // the frame in which the component goes
    };
    const Case cases[] = {
        {"the hand-over's reload", 0.5f, true, 1.0f / 32, 33},
        {"a reload of another length", 0.25f, false, 0.53125f, 17},
        {"the set-up's zero", 0, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::GameWorld w;
        w.settings->ReloadTime = 0.5f;
        w.LoadLevel(TwoEnemies());
        w.Frame(kStep);
        ecs::Entity fighter = w.playerEntity();
        engine::Image& gauge = *w.player().ReloadImage;
        ASSERT_FALSE(
            w.world().Has<game::ReloadTime>(fighter));  // the set-up's own zero went in the first frame
        ASSERT_FALSE(gauge.node().ActiveSelf());

        w.world().AddOrGet<game::ReloadTime>(fighter).delayForAttack = c.start;
        for (int frame = 1; frame < c.framesToEnd; ++frame) {
            w.Frame(kStep);
            ASSERT_TRUE(w.world().Has<game::ReloadTime>(fighter)) << "frame " << frame;
            EXPECT_EQ(gauge.node().ActiveSelf(), c.shown);
            if (frame == 1) {
                EXPECT_FLOAT_EQ(gauge.fillAmount, c.firstFill);
            }
        }
        if (c.framesToEnd > 1) {
            EXPECT_FLOAT_EQ(gauge.fillAmount, 1);  // full on the last counting frame
        }
        w.Frame(kStep);
        EXPECT_FALSE(w.world().Has<game::ReloadTime>(fighter));
        EXPECT_FALSE(gauge.node().ActiveSelf());
    }
}

TEST(FlightTest, TheModelHoversOnASineOfGameTimeAndHoldsStillWhileTheFighterWaits) {
    fixture::GameWorld w;
    w.settings->FlySinPower = 0.5f;
    w.settings->FlySinSpeed = 4;
    w.LoadLevel(TwoEnemies());
    engine::Node& view = *w.player().ViewTransform;
    view.SetLocalPosition({0.3f, 0, -0.2f});

    w.Frame();
    EXPECT_NEAR(view.LocalPosition().y, 0.5f * std::sin(4 * engine::Time::GameTime()), 1e-5f);
    // A period is 2π / 4, about 1.57 s: over 100 frames the model reaches both ends, ±0.5.
    float highest = -1, lowest = 1;
    for (int i = 0; i < 100; ++i) {
        w.Frame();
        highest = std::max(highest, view.LocalPosition().y);
        lowest = std::min(lowest, view.LocalPosition().y);
    }
    EXPECT_NEAR(highest, 0.5f, 2e-3f);
    EXPECT_NEAR(lowest, -0.5f, 2e-3f);
    EXPECT_FLOAT_EQ(view.LocalPosition().x, 0.3f);  // only the height is the bob's
    EXPECT_FLOAT_EQ(view.LocalPosition().z, -0.2f);

    w.world().AddOrGet<game::Wait>(w.playerEntity()).time = 10;
    float held = view.LocalPosition().y;
    w.Frame(20);
    EXPECT_FLOAT_EQ(view.LocalPosition().y, held);
}

TEST(FlightTest, MovementAnimationFollowsTheFingerTheStateTheReloadAndTheFlight) {
    struct Case {
        const char* name;
        bool playing;
        bool flight;
        float reload;  // before the flight; 0 lets it fly at once
        Vec2 stick;
        bool attackReady;
        bool isMove;
        Vec2 shown;  // "dirX" and "dirY"
    };
    const Case cases[] = {
        {"Before: a finger far over does not move it", false, true, 10, {1, 0}, false, false, {1, 0}},
        {"Before: a flight under way does", false, true, 0, {0, 0}, false, true, {0, 1}},
        {"during the reload, finger up", true, true, 10, {0, 0}, false, false, {0, 0}},
        {"during the reload, finger over", true, true, 10, {1, 0}, false, true, {1, 0}},
        {"the flight after the reload, whatever the finger", true, true, 0, {-1, 0}, false, true, {0, 1}},
        {"on the orbit, just at the threshold", true, false, 0, {0.2f, 0}, false, false, {0.2f, 0}},
        {"on the orbit, past the threshold", true, false, 0, {0, -0.25f}, false, true, {0, -0.25f}},
        {"the strike about to land", true, false, 0, {0, 0}, true, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::GameWorld w;
        fixture::NeverChoosePoints(*w.settings);
        w.settings->AnimationSmoothSpeed = 60;  // the smoothed direction takes the goal in one frame
        w.LoadLevel(TwoEnemies());
        if (c.playing)
            w.PlayToPlaying();
        else
            w.Frame();
        ecs::Entity fighter = w.playerEntity();
        if (c.flight) HandOver(w, 0, w.player().node().Position(), c.reload);
        if (c.attackReady) w.world().AddOrGet<game::AttackReadyFlag>(fighter);
        if (c.stick != Vec2(0)) w.Joystick(c.stick);
        w.Frame(2);  // the animation shows the previous frame's direction

        engine::Animator& animator = *w.player().Animator;
        EXPECT_EQ(animator.GetBool("isMove"), c.isMove);
        EXPECT_EQ(animator.GetBool("isAttack"), c.attackReady);
        EXPECT_FLOAT_EQ(animator.GetFloat("dirX"), c.shown.x);
        EXPECT_FLOAT_EQ(animator.GetFloat("dirY"), c.shown.y);
        EXPECT_EQ(w.runtime().GameState, c.playing ? GameState::Playing : GameState::Before);
    }
}

}  // namespace
