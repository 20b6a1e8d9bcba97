#include <gtest/gtest.h>

#include <algorithm>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "enemies/EnemyAxe.h"
#include "engine/animation/Animator.h"
#include "engine/core/Audio.h"
#include "engine/core/Node.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/ParticleEffect.h"
#include "records/Components.h"
#include "records/RuntimeData.h"
#include "screens/Screens.h"
#include "screens/UI.h"
#include "support/LevelFixture.h"

using engine::Vec3;
using game::GameState;
using game::PointType;

namespace {

struct EnemyAttackTest : ::testing::Test {
    fixture::GameWorld w;

    /// A level of `enemies` enemies, played: the state is `Playing` and every start-up reload runs.
    void Load(int enemies = 1) {
        fixture::LevelBuilder level;
        for (int i = 0; i < enemies; ++i) level.Enemy({PointType::Foot, PointType::Head});
        w.LoadLevel(level);
        w.Frame();
        w.RequestState(GameState::Playing);
        w.Frame();
    }
    ecs::World& world() { return w.world(); }
    game::EnemyActor& enemy(size_t i = 0) { return w.enemy(i); }
    ecs::Entity entity(size_t i = 0) { return w.enemy(i).Entity; }
    Vec3 enemyAt() { return enemy().node().Position(); }
    /// The wind-up is over: the next frame launches the strike.
    void Launch() {
        world().AddOrGet<game::AttackEvent>(entity());
        world().Del<game::Delay>(entity());
        w.Frame();
    }
};

TEST_F(EnemyAttackTest, TheStrikeFollowsTheFightersHeight) {
    struct Case {
        float y;
        const char* strike;
    } cases[] = {
        {11.5f, "HitDown"}, {12, "HitDown"}, {12.5f, "Hit0"},
        {15.5f, "Hit0"},    {16, "HitDown"},  // exactly the upper bound is not above it
        {16.5f, "HitUp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("height " + std::to_string(c.y));
        Load();
        w.PlaceFighter({0, c.y, 4});
        Launch();
        EXPECT_TRUE(enemy().Animator->IsInState(c.strike)) << enemy().Animator->GetCurrentStateName();
    }
}

TEST_F(EnemyAttackTest, MiddleStrikesCycleAndLoseTwoWithTheLeftHand) {
    struct Case {
        const char* what;
        int startIndex;
        bool leftHandCut;
        std::vector<const char*> strikes;
        std::vector<const char*> lines;
    } cases[] = {
        {"whole",
         0,
         false,
         {"Hit0", "Hit1", "Hit2", "Hit3", "Hit0"},
         {"test 1", "test 2", "test 3", "test 4", "test 1"}},
        {"left hand lost at 2", 2, true, {"Hit0", "Hit1", "Hit0"}, {"test 1", "test 2", "test 1"}},
        {"left hand lost at 3", 3, true, {"Hit0", "Hit1"}, {"test 1", "test 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        w.PlaceFighter({0, 14, 4});
        world().AddOrGet<game::Enemy>(entity()).attackIndex = c.startIndex;
        if (c.leftHandCut) world().AddOrGet<game::LeftHandCutFlag>(entity());
        w.log.Clear();
        for (const char* strike : c.strikes) {
            enemy().Animator->Play("SpecAnim", 0, 0);
            Launch();
            EXPECT_TRUE(enemy().Animator->IsInState(strike)) << strike;
        }
        std::vector<std::string> lines;
        for (const std::string& line : w.log.Lines())
            if (line.rfind("test ", 0) == 0) lines.push_back(line);
        EXPECT_EQ(lines, std::vector<std::string>(c.lines.begin(), c.lines.end()));
    }
}

TEST_F(EnemyAttackTest, ALaunchPinsTheBodyAndStartsAReloadAroundTheMean) {
    Load();
    enemy().Puppet->pinWeight = 0.4f;
    w.PlaceFighter({0, 2, 4});
    Launch();
    EXPECT_FLOAT_EQ(enemy().Puppet->pinWeight, 1);
    EXPECT_FALSE(world().Has<game::AttackEvent>(entity()));
    // Drawn from 3 × 0.7 to 3 × 1.3, and the same frame's countdown has taken one frame already.
    float reload = world().AddOrGet<game::ReloadTime>(entity()).delayForAttack;
    EXPECT_GE(reload, 2.1f - 1.0f / 60);
    EXPECT_LE(reload, 3.9f - 1.0f / 60);
}

TEST_F(EnemyAttackTest, AnEngagedEnemyTurnsAt45DegreesASecondAndCommitsWhenItFacesTheFighter) {
    Load();
    world().Del<game::ReloadTime>(entity());
    // Square to the enemy's right, 2 above it: it faces the fighter closely enough once
    // sin(yaw) × 10 / √104 > 0.6, that is past 37.72°, which 0.75° a frame passes in frame 51.
    Vec3 fighter = enemyAt() + Vec3(10, 2, 0);
    w.PlaceFighter(fighter);
    w.Frame(30);
    EXPECT_NEAR(engine::Yaw(enemy().node().Rotation()), 22.5f, 1e-3f);
    EXPECT_FALSE(enemy().Animator->GetBool("Rotate"));
    w.Frame(20);
    EXPECT_FALSE(world().Has<game::AttackEvent>(entity()));
    w.Frame();
    EXPECT_NEAR(engine::Yaw(enemy().node().Rotation()), 38.25f, 1e-3f);
    EXPECT_TRUE(world().Has<game::AttackEvent>(entity()));
    // The countdown, later in the same frame, has taken its first step.
    EXPECT_FLOAT_EQ(world().AddOrGet<game::Delay>(entity()).time,
                    w.settings->EnemyPreAttackWaitTime - 1.0f / 60);
    EXPECT_LT(glm::distance(enemy().HitTargetCollider->node().Position(), fighter), 1e-5f);
    EXPECT_TRUE(enemy().PreAttackFX->ActiveSelf());
    w.Frame(10);  // winding up: no more turning
    EXPECT_NEAR(engine::Yaw(enemy().node().Rotation()), 38.25f, 1e-3f);
}

TEST_F(EnemyAttackTest, FacingExactlyAtTheThresholdDoesNotCommit) {
    for (float ahead : {3.0f, 3.01f}) {
        SCOPED_TRACE("ahead " + std::to_string(ahead));
        Load();
        world().Del<game::ReloadTime>(entity());
        w.PlaceFighter(enemyAt() + Vec3(0, 4, ahead));  // straight ahead and 4 up: cosine 3 / 5
        w.Frame();
        Vec3 toFighter = glm::normalize(w.runtime().PlayerPosition - enemyAt());
        float facing = glm::dot(toFighter, enemy().node().Forward());
        if (ahead == 3) {
            ASSERT_EQ(facing, 0.6f);
        }
        EXPECT_EQ(world().Has<game::AttackEvent>(entity()), ahead != 3);
    }
}

TEST_F(EnemyAttackTest, NoClockRunsBeforeTheFighterCanMoveOrAfterALoss) {
    // Before the first tap, through the intro the first tap starts (the fighter cannot steer yet, and the
    // level waits there for a second tap), and after a loss.
    for (GameState state : {GameState::Before, GameState::PreStart, GameState::Lose}) {
        SCOPED_TRACE(static_cast<int>(state));
        w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Foot}));
        w.Frame();
        if (state == GameState::PreStart) w.Tap();
        if (state == GameState::Lose) {
            w.RequestState(GameState::Lose);
            w.Frame();
        }
        ASSERT_EQ(w.runtime().GameState, state);
        world().AddOrGet<game::AttackEvent>(entity());
        w.Frame(150);  // past the start-up reload of 2 s and the intro's end
        ASSERT_EQ(w.runtime().GameState, state);
        EXPECT_FLOAT_EQ(world().AddOrGet<game::ReloadTime>(entity()).delayForAttack, 2);
        EXPECT_TRUE(world().Has<game::AttackEvent>(entity()));
    }
}

TEST_F(EnemyAttackTest, EnemiesNotEngagedOrDeadOnlyRunTheirReloadOut) {
    Load(2);
    world().AddOrGet<game::DeadFlag>(entity(0));
    world().AddOrGet<game::AttackEvent>(entity(0));
    w.PlaceFighter(enemyAt() + Vec3(10, 0, 0));
    ASSERT_FALSE(world().Has<game::ReadyFlag>(entity(1)));
    w.Frame(125);  // both start-up reloads, 2 s and 1.5 s, have run out and gone
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("enemy " + std::to_string(i));
        EXPECT_FALSE(world().Has<game::ReloadTime>(entity(i)));
        EXPECT_EQ(enemy(i).node().Rotation(), engine::IdentityQuat());
    }
    EXPECT_TRUE(world().Has<game::AttackEvent>(entity(0)));  // never launched
}

TEST_F(EnemyAttackTest, TheDeadlyVolumeKillsOnlyTheFighterItselfOutsideItsAttack) {
    struct Case {
        const char* what;
        bool attacking, byPart, dies;
    } cases[] = {
        {"outside its attack", false, false, true},
        {"inside its attack", true, false, false},
        {"a part of the fighter", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        ecs::Entity fighter = w.playerEntity();
        if (c.attacking) world().AddOrGet<game::AttackFlag>(fighter);
        engine::Node& at = c.byPart ? engine::Node::Create("Part", &w.player().node()) : w.player().node();
        if (c.byPart) {
            at.SetLocalPosition({5, 0, 0});
            at.Add<engine::SphereCollider>();
        }
        enemy().node().Get<game::EnemyAxe>()->Enable();
        enemy().HitTargetCollider->node().SetPosition(at.Position());
        w.Frame(3);
        EXPECT_EQ(world().Has<game::DeadFlag>(fighter), c.dies);
        w.Frame();
        EXPECT_EQ(w.runtime().GameState, c.dies ? GameState::Lose : GameState::Playing);
    }
}

TEST_F(EnemyAttackTest, AStrikeSwingsTheWeaponOnlyDuringItsClip) {
    Load();
    game::EnemyAxe& axe = *enemy().node().Get<game::EnemyAxe>();
    EXPECT_FALSE(axe.Collider->enabled());  // off from the start
    w.PlaceFighter({0, 2, 4});
    Launch();
    w.Frame(12);  // 0.22 s into the clip
    EXPECT_FALSE(axe.Collider->enabled());
    w.Frame(3);
    EXPECT_TRUE(axe.Collider->enabled());
    EXPECT_TRUE(axe.EnableFX->isPlaying());
    w.Frame(30);
    EXPECT_FALSE(axe.Collider->enabled());
    EXPECT_FALSE(axe.EnableFX->isPlaying());
}

TEST_F(EnemyAttackTest, TheWarningShowsWithItsSoundAtEveryCommitAndGoesWhenTheBlowEnds) {
    int windUps = 0;
    engine::Audio::SetPlayer([&](std::string_view cue) { windUps += cue == "windup"; });
    Load();
    w.PlaceFighter(enemyAt() + Vec3(0, 2, 6));  // straight ahead: each reload's end commits at once
    world().AddOrGet<game::AttackFlag>(w.playerEntity());  // and the blows do not kill it
    engine::Node& warning = *enemy().PreAttackFX;
    EXPECT_FALSE(warning.ActiveSelf());
    for (int blow = 1; blow <= 3; ++blow) {
        SCOPED_TRACE("blow " + std::to_string(blow));
        world().Del<game::ReloadTime>(entity());
        w.Frame();
        ASSERT_TRUE(world().Has<game::AttackEvent>(entity()));
        EXPECT_TRUE(warning.ActiveSelf());
        w.Frame();  // the sound goes with the effect's start, seen after the frame's update
        EXPECT_EQ(windUps, blow);
        while (world().Has<game::AttackEvent>(entity())) w.Frame();  // the wind-up, then the launch
        w.Frame(30);  // half a second into the swing: the weapon's volume is on
        EXPECT_TRUE(warning.ActiveSelf());
        w.Frame(20);  // past its end at 0.75 s: the blow is over
        EXPECT_FALSE(warning.ActiveSelf());
    }
    // A commit during a blow starts the warning afresh, sound and all, and that blow's end leaves it on.
    world().Del<game::ReloadTime>(entity());
    w.Frame();
    while (world().Has<game::AttackEvent>(entity())) w.Frame();
    w.Frame(30);
    world().Del<game::ReloadTime>(entity());
    w.Frame(2);
    EXPECT_EQ(windUps, 5);
    w.Frame(20);  // the blow has ended; the next one is winding up
    EXPECT_TRUE(world().Has<game::AttackEvent>(entity()));
    EXPECT_TRUE(warning.ActiveSelf());
}

TEST_F(EnemyAttackTest, AnIdleFighterOnItsOrbitIsStruckDownToTheLossScreen) {
    fixture::NeverChoosePoints(*w.settings);  // idle: its lifted finger launches nothing
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Foot, PointType::Head}));
    w.PlayToPlaying();
    ecs::Entity fighter = w.playerEntity();
    // Frames of the enemy's commitment, of its strike's launch once the wind-up has counted down, and
    // of the fighter's death.
    int committed = -1, launched = -1, dead = -1;
    for (int frame = 0; frame < 600 && w.runtime().GameState != GameState::Lose; ++frame) {
        w.Frame();
        bool windingUp = world().Has<game::AttackEvent>(entity());
        if (committed < 0 && windingUp) committed = frame;
        if (committed >= 0 && launched < 0 && !windingUp) launched = frame;
        if (dead < 0 && world().Has<game::DeadFlag>(fighter)) dead = frame;
    }
    EXPECT_EQ(w.runtime().GameState, GameState::Lose);
    ASSERT_GE(committed, 0);
    EXPECT_NEAR(launched - committed, w.settings->EnemyPreAttackWaitTime * 60, 1);
    // The weapon's volume comes on 0.25 s, 15 frames, into the swing and strikes at the next contacts.
    EXPECT_GE(dead - launched, 15);
    EXPECT_LE(dead - launched, 18);
    EXPECT_TRUE(w.ui().LoseScreen->node().ActiveSelf());
    EXPECT_TRUE(world().Has<game::DeadFlag>(fighter));
    EXPECT_TRUE(enemy().Animator->IsInState("HitDown"));  // the fighter hovers low: the low strike
}

}  // namespace
