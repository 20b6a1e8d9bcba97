#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/math/Curve.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "records/Components.h"
#include "screens/Screens.h"
#include "screens/UI.h"
#include "support/AttackFixture.h"

using engine::Vec3;
using game::PointType;

namespace {

// Frames of 1/8 s keep every figure exact. The fighter launches from z = 16 at a left hand 5.5 ahead
// of its aim node, at world (0, 3, 10); the offset ends the dash at (0, 2, 12), 4 units on, short of
// the target, so the aim still lines up with it on the way back.
constexpr float kFrame = 0.125f;

struct CycleTest : ::testing::Test {
    void SetUp() override {
        w.settings->PreAttackWaitTime = 0.25f;
        w.settings->FlyToAttackPointSpeed = 2;  // a quarter of the dash per frame
        w.settings->FlyToAttackPointCurve = engine::Curve::Linear(0, 0, 1, 1);
        w.settings->CurveValueToAttack = 0.6f;
        w.settings->FlyToPreAttackPointSpeed = 4;  // half the way back per frame
        w.settings->FlyToPreAttackPointCurve = engine::Curve::Linear(0, 0, 1, 1);
        w.settings->AttackTargetOffset = {0, -1, 2};
        w.settings->PlayerAttackEnemyAnimatorSpeed = 0.5f;
    }

    // Chooses the point and lifts the finger: the next frame launches. The point outlasts a strike.
    void ReadyToLaunch(PointType type = PointType::LeftHand, bool cover = false) {
        w.LoadLevel(fixture::LevelBuilder().Enemy(fixture::EnemyPlan{{{type, 5, false, cover}}}));
        fixture::StartPlaying(w);
        fixture::PlaceTarget(w, w.point(0, 0), {0, 0, 5.5f});
        w.world().AddOrGet<game::FindPointEvent>(w.playerEntity());
    }

    void Step(float seconds = kFrame) { w.Frame(seconds); }

    // The running figure of the phase the fighter is in: wind-up seconds left, dash progress or
    // return progress.
    float Clock() {
        ecs::World& world = w.world();
        ecs::Entity e = w.playerEntity();
        if (world.Has<game::PreAttackDelay>(e)) return world.AddOrGet<game::PreAttackDelay>(e).time;
        if (world.Has<game::MoveFlag>(e)) return world.AddOrGet<game::MoveFlag>(e).time;
        if (world.Has<game::MoveToPreAttackPointFlag>(e))
            return world.AddOrGet<game::MoveToPreAttackPointFlag>(e).time;
        return -99;
    }

    struct Row {
        float seconds;
        const char* components;
        float clock;  // -99 where no phase runs
        float z;      // of the fighter's root
    };

    void Play(const std::vector<Row>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i) + " of the attack");
            Step(rows[i].seconds);
            EXPECT_EQ(fixture::AttackComponents(w), rows[i].components);
            EXPECT_FLOAT_EQ(Clock(), rows[i].clock);
            EXPECT_EQ(w.player().node().Position(), Vec3(0, 2, rows[i].z));
        }
    }

    fixture::GameWorld w;
};

const char* const kWindUp = "AttackFlag MoveFlag PreAttackDelay SetPointFlag";
const char* const kDash = "AttackFlag MoveFlag SetPointFlag";
const char* const kDashReady = "AttackFlag MoveFlag SetPointFlag AttackReadyFlag";
const char* const kBack = "AttackFlag MoveToPreAttackPointFlag";
const char* const kBackChosen = "AttackFlag SetPointFlag MoveToPreAttackPointFlag";
const char* const kDone = "Controllabe SetPointFlag";

// The strike (frame D) ends the dash; the flight back starts from where the fighter stood when that
// frame began (z 13), is halfway back in D + 1, and ends in D + 2 without a last step. From D + 1 on the
// aim chooses the point again, and the choice holds through the end of the flight.
TEST_F(CycleTest, FromTheLaunchToTheReturnFrameByFrame) {
    ReadyToLaunch();
    Play({
        {kFrame, kWindUp, 0.125f, 16},  // L: launch and the wind-up's first step
        {kFrame, kWindUp, 0, 16},
        {kFrame, kWindUp, -0.125f, 16},
        {kFrame, kDash, 0.25f, 16},  // E: the wind-up ends and the dash starts, at progress 0
        {kFrame, kDash, 0.5f, 15},
        {kFrame, kDashReady, 0.75f, 14},  // past 0.6: ready to strike
        {kFrame, kDashReady, 1, 13},      // progress reaches 1; arrival waits for the next frame
        {kFrame, kBack, 0.5f, 13},        // D: arrival, strike and the first step back
        {kFrame, kBackChosen, 1, 14.5f},
        {kFrame, kDone, -99, 14.5f},  // R
    });
    EXPECT_TRUE(w.game().SceneData.AnimatorCamera->IsInState("BasicCamera"));
}

TEST_F(CycleTest, WithoutAWindUpTheDashStartsTheFrameAfterTheLaunch) {
    w.settings->PreAttackWaitTime = 0;
    ReadyToLaunch();
    Play({
        {kFrame, kWindUp, -0.125f, 16},
        {kFrame, kDash, 0.25f, 16},
    });
    EXPECT_TRUE(w.player().Animator->IsInState("StartAttack")) << "fired in the launch frame";
}

// The curve covers half the way per unit of progress, so a dash that overshoots progress 1 shows
// where it was placed: a long frame takes the progress from 0.75 to 1.25, and arrival still waits.
TEST_F(CycleTest, ALongLastFrameOfTheDashStillArrivesInTheNextFrame) {
    w.settings->FlyToAttackPointCurve = engine::Curve::Linear(0, 0, 2, 1);
    ReadyToLaunch();
    Play({
        {kFrame, kWindUp, 0.125f, 16},
        {kFrame, kWindUp, 0, 16},
        {kFrame, kWindUp, -0.125f, 16},
        {kFrame, kDash, 0.25f, 16},
        {kFrame, kDash, 0.5f, 15.5f},
        {kFrame, kDashReady, 0.75f, 15},
        {2 * kFrame, kDashReady, 1.25f, 14.5f},
        {kFrame, kBack, 0.5f, 14.5f},
    });
}

TEST_F(CycleTest, TheStrikeHitsTheEnemyAndEndsTheDashEffects) {
    ReadyToLaunch();
    for (int frame = 0; frame < 7; ++frame) Step();
    game::EnemyActor& enemy = w.enemy(0);
    EXPECT_FLOAT_EQ(enemy.Animator->speed, 0.5f) << "slowed during the dash";

    Step();  // D
    ASSERT_EQ(fixture::AttackComponents(w), kBack);
    ecs::World& world = w.world();
    game::Player& player = w.player();
    EXPECT_FLOAT_EQ(w.point(0, 0).Health, 5 - w.settings->Damage) << "hit resolution took the strike";
    EXPECT_EQ(world.AddOrGet<game::AttackInProgress>(enemy.Entity).value.Get(), &w.point(0, 0));
    EXPECT_FLOAT_EQ(enemy.Animator->speed, 1);
    EXPECT_FALSE(enemy.Animator->GetBool("HitFoot"));
    EXPECT_TRUE(player.Animator->IsInState("Backflip"));
    EXPECT_FALSE(player.PreAttackFX->isPlaying());
    EXPECT_FALSE(player.StartAttackFX->isPlaying()) << "played at arrival, stopped by the strike";
    // Put on the point as the fighter arrived at (0, 2, 12), and carried along with it since.
    EXPECT_EQ(player.StartAttackFX->node().Position() - player.node().Position(), Vec3(0, 1, -2));
    EXPECT_TRUE(player.InvertDashFX->isPlaying());
    EXPECT_FALSE(w.game().SceneData.AnimeFX->isPlaying());
    EXPECT_EQ(fixture::RunningShakes(w).back(), 10);
    EXPECT_FALSE(player.AttackFX->ActiveSelf()) << "the strike effect shows only with combos";
}

TEST_F(CycleTest, AStrikeOnAFootMakesTheEnemyLimp) {
    ReadyToLaunch(PointType::Foot);
    for (int frame = 0; frame < 8; ++frame) Step();
    ASSERT_EQ(fixture::AttackComponents(w), kBack);
    EXPECT_TRUE(w.enemy(0).Animator->GetBool("HitFoot"));
}

TEST_F(CycleTest, TheDashFollowsATargetThatMoves) {
    ReadyToLaunch();
    for (int frame = 0; frame < 3; ++frame) Step();
    engine::Node& target = *w.point(0, 0).Target;
    // Each dash frame places the fighter by the progress it began with: 0, 1/4, 1/2, 3/4 of the way
    // to the target as it stands then, one unit further right every frame.
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        target.SetPosition(target.Position() + Vec3(1, 0, 0));
        Step();
        const float k = 0.25f * static_cast<float>(frame);
        EXPECT_FLOAT_EQ(w.player().node().Position().x, target.Position().x * k);
        EXPECT_FLOAT_EQ(w.player().node().Position().z, 16 - 4 * k);
    }
}

TEST_F(CycleTest, TheDashWaitsWhileNoLivingEnemyIsUnderAttack) {
    ReadyToLaunch();
    for (int frame = 0; frame < 4; ++frame) Step();
    ASSERT_EQ(fixture::AttackComponents(w), kDash);
    const Vec3 at = w.player().node().Position();
    w.world().AddOrGet<game::DeadFlag>(w.enemy(0).Entity);
    for (int frame = 0; frame < 6; ++frame) Step();
    EXPECT_EQ(fixture::AttackComponents(w), kDash);
    EXPECT_FLOAT_EQ(Clock(), 0.25f);
    EXPECT_EQ(w.player().node().Position(), at);
}

TEST_F(CycleTest, AReturnWithAFlightToTheNextEnemyPendingLeavesSteeringOff) {
    ReadyToLaunch();
    for (int frame = 0; frame < 9; ++frame) Step();
    ASSERT_EQ(fixture::AttackComponents(w), kBackChosen);
    w.world().AddOrGet<game::MoveToStartPointFlag>(w.playerEntity());
    Step();
    EXPECT_EQ(fixture::AttackComponents(w), "SetPointFlag");
}

// With combos on, the arrival opens a window of one second (eight frames) in which the strike and the
// flight back wait and taps play combo attacks; the strike lands in the frame after it closes.
TEST_F(CycleTest, TapsInTheComboWindowPlayCombosAndThenTheStrikeLands) {
    w.settings->EnableCombo = true;
    w.settings->AttackWaitComboTime = 1;
    w.settings->AttackFXStartScale = 0.2f;
    w.settings->AttackFXScaleStep = 0.25f;
    ReadyToLaunch(PointType::LeftHand, /*cover=*/true);  // combo attacks shake the point's cover
    for (int frame = 0; frame < 7; ++frame) Step();
    game::Player& player = w.player();
    EXPECT_TRUE(player.AttackFX->ActiveSelf()) << "shown late in the dash";
    EXPECT_EQ(player.AttackFX->LocalScale(), Vec3(0.2f));

    const char* const window =
        "AttackFlag SetPointFlag AttackReadyFlag AttackEvent ComboFlag Wait "
        "MoveToPreAttackPointFlag";
    Step();  // D
    ASSERT_EQ(fixture::AttackComponents(w), window);
    ecs::World& world = w.world();
    const ecs::Entity fighter = w.playerEntity();
    EXPECT_EQ(world.AddOrGet<game::ComboFlag>(fighter).point.Get(), &w.point(0, 0));
    EXPECT_EQ(player.node().Position(), Vec3(0, 2, 12)) << "held where the dash arrived";
    EXPECT_FLOAT_EQ(w.enemy(0).Animator->speed, 0) << "the enemy holds still";
    EXPECT_FLOAT_EQ(w.point(0, 0).Health, 5) << "not struck yet";

    engine::Text& counter = *w.ui().GameScreen->ComboText;
    const int fontSize = counter.fontSize;
    struct Tap {
        bool counterShown;
        const char* text;
        int fontGrowth;
        float scale;
    };
    const Tap taps[] = {{false, "", 0, 0.45f}, {true, "combo X2", 10, 0.7f}, {true, "combo X3", 20, 0.95f}};
    w.log.Clear();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("combo attack " + std::to_string(i + 1));
        w.SetPointer(true);  // a tap: down in one frame, up in the next
        Step();
        EXPECT_EQ(fixture::AttackComponents(w), window);
        EXPECT_EQ(world.AddOrGet<game::ComboFlag>(fighter).comboCount, i + 1);
        EXPECT_EQ(counter.node().ActiveSelf(), taps[i].counterShown);
        EXPECT_EQ(counter.text, taps[i].text);
        EXPECT_EQ(counter.fontSize, fontSize + taps[i].fontGrowth);
        EXPECT_FLOAT_EQ(player.AttackFX->LocalScale().x, taps[i].scale);
        EXPECT_TRUE(player.Animator->IsInState("Strike"));
        const float index = player.Animator->GetFloat("AttackIndex");
        EXPECT_TRUE(index == 0 || index == 1 || index == 2) << index;
        w.Release();
        Step();
    }
    EXPECT_EQ(w.log.Lines(),
              (std::vector<std::string>{"Combo Attack 1", "Combo Attack 2", "Combo Attack 3"}));

    Step();
    EXPECT_EQ(fixture::AttackComponents(w), window);
    const Vec3 fxAt = player.AttackFX->Position();
    Step();  // the window has run out: it closes and the strike effect is left behind
    EXPECT_EQ(fixture::AttackComponents(w),
              "AttackFlag SetPointFlag AttackReadyFlag AttackEvent ComboFlag "
              "MoveToPreAttackPointFlag");
    EXPECT_EQ(player.AttackFX->Parent(), nullptr);
    EXPECT_EQ(player.AttackFX->Position(), fxAt);

    Step();
    EXPECT_EQ(fixture::AttackComponents(w), kBack);
    EXPECT_FLOAT_EQ(w.point(0, 0).Health, 5 - w.settings->Damage) << "one strike, whatever the combos";
    EXPECT_TRUE(player.Animator->IsInState("Backflip"));
    EXPECT_FLOAT_EQ(w.enemy(0).Animator->speed, 1);
    EXPECT_EQ(player.node().Position(), Vec3(0, 2, 13)) << "back from where the arrival frame began";
    EXPECT_EQ(counter.text, "combo X3") << "the strike leaves the counter as it is";
}

// The UI object, and its counter, outlive every level: each combo's counter grows from the UI's own
// size again, and is drawn on one line that fits the screen.
TEST(ComboCounterTest, EachComboGrowsFromTheCountersOwnSizeLevelAfterLevel) {
    fixture::GameWorld w;
    engine::Text& counter = *w.ui().GameScreen->ComboText;
    const int own = counter.fontSize;
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        w.LoadLevel(
            fixture::LevelBuilder().Enemy(fixture::EnemyPlan{{{PointType::LeftHand, 5, false, true}}}),
            "Level" + std::to_string(level));
        fixture::StartPlaying(w);
        ecs::World& world = w.world();
        const ecs::Entity fighter = w.playerEntity();
        for (int combo = 0; combo < 2; ++combo) {
            world.AddOrGet<game::ComboFlag>(fighter) = {0, w.point(0, 0)};
            for (int tap = 1; tap <= 4; ++tap) {
                world.AddOrGet<game::ComboAttackEvent>(fighter);
                w.Frame();
                if (tap >= 2) {
                    EXPECT_EQ(counter.text, "combo X" + std::to_string(tap));
                    EXPECT_EQ(counter.fontSize, own + 10 * (tap - 1)) << "combo " << combo << ", tap " << tap;
                }
            }
            EXPECT_TRUE(counter.fitOneLine);
            world.Del<game::ComboFlag>(fighter);
        }
    }
}

// Taking up the orbit (at the end of the intro) clears the attack's flag and gives back steering, here
// in the combo window. The attack still runs its course: its point stays chosen, and no new attack
// launches before the flight back is over, although the finger is up and the aim holds a point.
TEST_F(CycleTest, AnAttackWhoseFlagWentEarlyRunsItsCourseBeforeTheNextLaunch) {
    w.settings->EnableCombo = true;
    w.settings->AttackWaitComboTime = 1;
    w.settings->EnemyPreAttackWaitTime = 1000;  // the enemy never gets to strike the unguarded fighter
    ReadyToLaunch(PointType::LeftHand, /*cover=*/true);
    for (int frame = 0; frame < 8; ++frame) Step();
    ecs::World& world = w.world();
    const ecs::Entity fighter = w.playerEntity();
    ASSERT_TRUE(world.Has<game::Wait>(fighter));
    world.Del<game::AttackFlag>(fighter);
    world.AddOrGet<game::Controllabe>(fighter);
    fixture::PlaceTarget(w, w.point(0, 0), {0, 0, -5});  // the aim is off the point
    for (int frame = 0; frame < 8; ++frame) {
        Step();
        EXPECT_EQ(fixture::AttackComponents(w),
                  frame < 7
                      ? "FindPointEvent Controllabe SetPointFlag AttackReadyFlag AttackEvent ComboFlag Wait "
                        "MoveToPreAttackPointFlag"
                      : "FindPointEvent Controllabe SetPointFlag AttackReadyFlag AttackEvent ComboFlag "
                        "MoveToPreAttackPointFlag");
    }
    Step();  // the strike
    EXPECT_EQ(fixture::AttackComponents(w), "FindPointEvent Controllabe MoveToPreAttackPointFlag");
    EXPECT_FLOAT_EQ(w.point(0, 0).Health, 4);

    fixture::PlaceTarget(w, w.point(0, 0), {0, 0, 5.5f});
    Step();
    EXPECT_EQ(fixture::AttackComponents(w),
              "FindPointEvent Controllabe SetPointFlag MoveToPreAttackPointFlag");
    Step();  // back
    EXPECT_EQ(fixture::AttackComponents(w), "FindPointEvent Controllabe SetPointFlag");
    Step();
    EXPECT_EQ(fixture::AttackComponents(w), kWindUp);
}

TEST(DelayTest, ACountdownGoesOnceItFallsBelowZero) {
    struct Case {
        float time;
        int framesPresent;  // frames of 1/8 s after which it is still there
    };
    const Case cases[] = {{0, 0}, {0.125f, 1}, {0.2f, 1}, {0.25f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        fixture::GameWorld w;
        w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Head}));
        ecs::World& world = w.world();
        const ecs::Entity e = world.NewEntity();
        world.AddOrGet<game::Delay>(e).time = c.time;
        for (int frame = 0; frame < c.framesPresent; ++frame) w.Frame(kFrame);
        EXPECT_TRUE(world.Has<game::Delay>(e));
        w.Frame(kFrame);
        EXPECT_FALSE(world.Has<game::Delay>(e));
    }
}

}  // namespace
