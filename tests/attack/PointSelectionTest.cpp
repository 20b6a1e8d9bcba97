/*
 * Runs whole game frames with an enemy's points placed around the fighter's aim and checks which
 * point is chosen, read from the SetPointFlag on the player's entity and from the point's own
 * marker and labels. The world tests share one order: load a level, start playing, place the
 * targets, run a frame, then look. Later tests change something between two frames to see when a
 * choice is kept, dropped or turned into a launch. The last test needs no world and calls the aim
 * rule directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "attack/PlayerSetPointSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "records/Components.h"
#include "records/GameStateHelper.h"
#include "support/AttackFixture.h"

using engine::Vec3;
using game::PointType;

namespace {

// Offsets from the fighter's aim node in its own axes, z ahead (the targets face back at it):
const Vec3 kStraight{0, 0, 5};  // alignment 1
// A 3-4-5 triangle: the offset has length 5, so its share along z is 4 / 5. Moving it changes
// every row that relies on landing on the 0.8 threshold and not beside it.
const Vec3 kAtDot{0, 3, 4};     // alignment exactly 4 / 5 = 0.8
const Vec3 kBehind{0, 0, -5};   // alignment -1

// One point of a case: the type it has in the enemy's plan, and where its target is put relative
// to the aim.
struct Aimed {
    PointType type;
    Vec3 offset;
};

// The rows below fill the fields in order and leave the rest at these defaults, so a row that
// stops before chosen expects no point to be chosen.
struct AimCase {
    const char* name;
    std::vector<Aimed> points;
    float dotAttack = 0.8f;
    float dot2Attack = 0.25f;
    bool footCut = false;
    int chosen = -1;          // index in the enemy's points, -1 for none
    bool pointsGone = false;  // every point has left the enemy's list, as dead points do
};

TEST(PointSelectionTest, TheLastQualifyingEligiblePointIsChosen) {
    // The cast makes a type that has to be refused even when it lies straight ahead.
    const PointType unknown = static_cast<PointType>(7);
    // Both thresholds are strict. An alignment of 0.8 fails against 0.8 and passes against 0.79; a
    // facing of 1 fails against 1 and passes against 0.99.
    const AimCase cases[] = {
        {"alignment exactly at DotAttack", {{PointType::LeftHand, kAtDot}}},
        {"alignment just above DotAttack", {{PointType::LeftHand, kAtDot}}, 0.79f, 0.25f, false, 0},
        {"facing exactly at Dot2Attack", {{PointType::LeftHand, kStraight}}, 0.8f, 1},
        {"facing just above Dot2Attack", {{PointType::LeftHand, kStraight}}, 0.8f, 0.99f, false, 0},
        {"two qualify: the later wins",
         {{PointType::LeftHand, kStraight}, {PointType::RightHand, kStraight}},
         0.8f,
         0.25f,
         false,
         1},
        {"the later out of line: the earlier stays",
         {{PointType::RightHand, kStraight}, {PointType::LeftHand, kBehind}},
         0.8f,
         0.25f,
         false,
         0},
        {"the head with three points left",
         {{PointType::Foot, kBehind}, {PointType::LeftHand, kBehind}, {PointType::Head, kStraight}}},
        {"the head with two points left",
         {{PointType::LeftHand, kBehind}, {PointType::Head, kStraight}},
         0.8f,
         0.25f,
         false,
         1},
        {"a foot", {{PointType::Foot, kStraight}}, 0.8f, 0.25f, false, 0},
        {"a foot after the enemy lost one", {{PointType::Foot, kStraight}}, 0.8f, 0.25f, true},
        {"a point of no known type", {{unknown, kStraight}}},
        {"an enemy whose points have all left its list",
         {{PointType::LeftHand, kStraight}},
         0.8f,
         0.25f,
         false,
         -1,
         true},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a world of its own, so thresholds, flags and a chosen point can't carry
        // over into the next.
        fixture::GameWorld w;
        fixture::EnemyPlan plan;
        for (const Aimed& p : c.points) plan.points.push_back({p.type, 1});
        w.settings->DotAttack = c.dotAttack;
        w.settings->Dot2Attack = c.dot2Attack;
        w.LoadLevel(fixture::LevelBuilder().Enemy(plan));
        fixture::StartPlaying(w);
        // Targets are placed by index, so the order of the case's points is also their order in
        // the enemy's list, which decides who is the later one.
        for (size_t i = 0; i < c.points.size(); ++i)
            fixture::PlaceTarget(w, w.point(0, i), c.points[i].offset);
        // The flag goes on the enemy's entity, not on the point: it rules out a foot that would
        // otherwise qualify, as the row before it shows.
        if (c.footCut) w.world().AddOrGet<game::FootCutFlag>(w.enemy(0).Entity);
        // The pointers are collected before the list is cleared, so the checks after the frame can
        // still reach the point objects, which stay in the scene.
        std::vector<game::Point*> points;
        for (size_t i = 0; i < c.points.size(); ++i) points.push_back(&w.point(0, i));
        if (c.pointsGone) w.enemy(0).Points.clear();
        w.Frame();

        ecs::World& world = w.world();
        // Must stop the test on a mismatch: AddOrGet below would add a missing flag and so hide
        // that none was set.
        ASSERT_EQ(world.Has<game::SetPointFlag>(w.playerEntity()), c.chosen >= 0);
        for (size_t i = 0; i < c.points.size(); ++i) {
            const bool chosen = static_cast<int>(i) == c.chosen;
            game::Point& point = *points[i];
            // Checked for every point, so a marker left on beside the chosen one fails too.
            EXPECT_EQ(point.TargetSprite->ActiveSelf(), chosen) << "marker of point " << i;
            if (chosen) {
                EXPECT_EQ(world.AddOrGet<game::SetPointFlag>(w.playerEntity()).point.Get(), &point);
            }
        }
    }
}

TEST(PointSelectionTest, LabelsShowBothMeasuresOfEveryEligiblePointWithTwoDecimals) {
    fixture::GameWorld w;
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::LeftHand, PointType::Foot, PointType::Head}));
    fixture::StartPlaying(w);
    fixture::PlaceTarget(w, w.point(0, 0), kAtDot);
    fixture::PlaceTarget(w, w.point(0, 1), kBehind);
    fixture::PlaceTarget(w, w.point(0, 2), kStraight);
    // The target is behind the aim, so measuring its facing against the line towards it would give
    // 1. The -1 expected below means facing is measured against the aim's own direction.
    w.point(0, 1).Target->SetRotation(w.player().node().Rotation());  // facing along the aim: -1
    w.Frame();

    EXPECT_EQ(w.point(0, 0).dotText->text, "dot: 0.80");
    EXPECT_EQ(w.point(0, 0).angleText->text, "dot2: 1.00");
    EXPECT_EQ(w.point(0, 1).dotText->text, "dot: -1.00");
    EXPECT_EQ(w.point(0, 1).angleText->text, "dot2: -1.00");
    EXPECT_EQ(w.point(0, 2).dotText->text, "")
        << "the head is not eligible with three points, so not measured";
}

// The change is a plain function pointer, so the lambdas in the table can't capture anything;
// whatever they need they take from the world passed in.
struct HeldCase {
    const char* name;
    void (*change)(fixture::GameWorld&);
    bool kept;
};

// A point is chosen straight ahead; then something changes before the next frame.
TEST(PointSelectionTest, AChosenPointIsDroppedOnlyWhileTheFighterCanChoose) {
    // A reload stops new choices but still lets the held one go. Outside play, after death and
    // during an attack the choice is frozen: the target sits behind at alignment -1 and is kept
    // all the same.
    const HeldCase cases[] = {
        {"the aim still lines up", [](fixture::GameWorld&) {}, true},
        {"the aim drifts to exactly DotAttack",
         [](fixture::GameWorld& w) { fixture::PlaceTarget(w, w.point(0, 0), kAtDot); }, false},
        {"the aim drifts off during a reload",
         [](fixture::GameWorld& w) {
             w.world().AddOrGet<game::ReloadTime>(w.playerEntity()).delayForAttack = 5;
             fixture::PlaceTarget(w, w.point(0, 0), kBehind);
         },
         false},
        {"the aim drifts off while the game is not playing",
         [](fixture::GameWorld& w) {
             game::GameStateHelper::ChangeState(w.world(), game::GameState::Lose);
             fixture::PlaceTarget(w, w.point(0, 0), kBehind);
         },
         true},
        {"the aim drifts off once the fighter is dead",
         [](fixture::GameWorld& w) {
             w.world().AddOrGet<game::DeadFlag>(w.playerEntity());
             fixture::PlaceTarget(w, w.point(0, 0), kBehind);
         },
         true},
        {"the aim drifts off during an attack",
         [](fixture::GameWorld& w) {
             w.world().AddOrGet<game::AttackFlag>(w.playerEntity());
             fixture::PlaceTarget(w, w.point(0, 0), kBehind);
         },
         true},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::GameWorld w;
        w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::LeftHand}));
        fixture::StartPlaying(w);
        fixture::PlaceTarget(w, w.point(0, 0), kStraight);
        w.Frame();
        game::Point& point = w.point(0, 0);
        // Switched on by hand, so that a drop has something to turn off and a kept choice shows
        // that the frame leaves it alone.
        point.ParticleTarget->SetActive(true);
        // Without a choice made here, the cases that expect a drop would pass for nothing.
        ASSERT_TRUE(w.world().Has<game::SetPointFlag>(w.playerEntity()));

        c.change(w);
        w.Frame();
        EXPECT_EQ(w.world().Has<game::SetPointFlag>(w.playerEntity()), c.kept);
        EXPECT_EQ(point.TargetSprite->ActiveSelf(), c.kept);
        EXPECT_EQ(point.ParticleTarget->ActiveSelf(), c.kept);
    }
}

TEST(PointSelectionTest, DuringAReloadNothingIsChosenAndTheLabelsKeepTheirValues) {
    fixture::GameWorld w;
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::LeftHand}));
    fixture::StartPlaying(w);
    // Behind the aim the point is measured but not chosen, which leaves a known label of -1.00 to
    // compare with later.
    fixture::PlaceTarget(w, w.point(0, 0), kBehind);
    w.Frame();
    ASSERT_EQ(w.point(0, 0).dotText->text, "dot: -1.00");

    w.world().AddOrGet<game::ReloadTime>(w.playerEntity()).delayForAttack = 5;
    // Had the point still been measured, the label would now read 1.00 and the point would be
    // chosen.
    fixture::PlaceTarget(w, w.point(0, 0), kStraight);
    w.Frame(3);
    EXPECT_FALSE(w.world().Has<game::SetPointFlag>(w.playerEntity()));
    EXPECT_EQ(w.point(0, 0).dotText->text, "dot: -1.00");
}

TEST(PointSelectionTest, AChosenPointWhoseObjectIsGoneIsDroppedSilently) {
    fixture::GameWorld w;
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::LeftHand}));
    fixture::StartPlaying(w);
    fixture::PlaceTarget(w, w.point(0, 0), kStraight);
    w.Frame();
    ASSERT_TRUE(w.world().Has<game::SetPointFlag>(w.playerEntity()));

    // As when the point dies it leaves its enemy's list; here its object and its entity go too.
    game::Point& point = w.point(0, 0);
    w.enemy(0).Points.clear();
    w.world().Destroy(point.Entity);
    // Removed at once, so the object is already gone when the next frame looks at the held choice.
    engine::Node::DestroyImmediate(point.node());
    // Cleared so that only lines written by the frame below count.
    w.log.Clear();
    w.Frame();
    EXPECT_FALSE(w.world().Has<game::SetPointFlag>(w.playerEntity()));
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(w.log.Lines().empty()) << w.log.Lines().front();
}

TEST(PointSelectionTest, AHeldFingerKeepsTheChoiceAndLiftingItLaunchesInThatFrame) {
    fixture::GameWorld w;
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::LeftHand}));
    fixture::StartPlaying(w);
    ecs::World& world = w.world();
    const ecs::Entity fighter = w.playerEntity();
    game::Point& point = w.point(0, 0);
    fixture::PlaceTarget(w, point, kStraight);
    world.AddOrGet<game::Controllabe>(fighter);  // steerable, as on the orbit
    // The finger goes down before the first frame; with it up, the launch would follow in the
    // frame the point is chosen.
    w.SetPointer(true);
    w.Frame(3);
    // The whole string is compared, so a component that should be absent fails the test as surely
    // as a missing one.
    EXPECT_EQ(fixture::AttackComponents(w), "Controllabe SetPointFlag");

    w.Release();
    // Read before the frame runs, because the launch happens inside that frame and has to record
    // this very position.
    const Vec3 launchedFrom = w.player().node().Position();
    w.Frame();
    EXPECT_EQ(fixture::AttackComponents(w), "AttackFlag MoveFlag PreAttackDelay SetPointFlag");
    EXPECT_FALSE(world.Has<game::Speed>(fighter));
    // The move has been set up but not advanced yet in the launch frame.
    EXPECT_FLOAT_EQ(world.AddOrGet<game::MoveFlag>(fighter).time, 0);
    EXPECT_EQ(world.AddOrGet<game::TransformRef>(fighter).preAttackPosition, launchedFrom);
    EXPECT_EQ(world.AddOrGet<game::AttackInProgress>(w.enemy(0).Entity).value.Get(), &point);

    game::Player& player = w.player();
    EXPECT_TRUE(player.DashFX->isPlaying());
    EXPECT_TRUE(player.PreAttackFX->isPlaying());
    EXPECT_TRUE(player.PrePreAttackFX->isPlaying()) << "stopped by the launch, played by the wind-up's start";
    EXPECT_TRUE(w.game().SceneData.AnimeFX->isPlaying());
    EXPECT_TRUE(player.Animator->IsInState("StartAttack"));
    EXPECT_FLOAT_EQ(player.Animator->GetFloat("AttackIndex"), 0);
    // One element: exactly one shake is running, with the value 5.
    EXPECT_EQ(fixture::RunningShakes(w), std::vector<float>{5});
}

TEST(PointSelectionTest, WithTheFingerUpALaunchFollowsInTheFrameThePointIsChosen) {
    fixture::GameWorld w;
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::LeftHand}));
    fixture::StartPlaying(w);
    fixture::PlaceTarget(w, w.point(0, 0), kBehind);
    w.world().AddOrGet<game::Controllabe>(w.playerEntity());
    w.Frame(2);
    // With nothing to choose, the search stays pending from frame to frame and the fighter remains
    // steerable.
    EXPECT_EQ(fixture::AttackComponents(w), "FindPointEvent Controllabe");

    fixture::PlaceTarget(w, w.point(0, 0), kStraight);
    w.Frame();
    // One frame is enough to choose and launch, and both the pending search and the steering are
    // gone after it.
    EXPECT_EQ(fixture::AttackComponents(w), "AttackFlag MoveFlag PreAttackDelay SetPointFlag");
}

// The rule itself, as the fighter's aim and the autoplay bot both call it: thresholds 0.8 and 0.25.
TEST(PointSelectionTest, TheAimRuleQualifiesAPointOnlyAboveBothThresholds) {
    // Not at zero, so forgetting to subtract it shows: the target on the origin would then be seen
    // along (1, 2, 3), whose alignment is 3 / 3.742 = 0.802, and would wrongly qualify.
    const Vec3 origin{1, 2, 3};
    const Vec3 ahead{0, 0, 1};
    const Vec3 facingBack{0, 0, -1};
    // The turned row has a facing of 0.243, just under 0.25, while its alignment is a full 1, so
    // facing alone rejects it.
    struct Case {
        const char* what;
        Vec3 target, targetForward;
        bool qualifies;
    } cases[] = {
        {"straight ahead, facing back", origin + kStraight, facingBack, true},
        {"at the alignment threshold itself", origin + kAtDot, facingBack, false},
        {"behind the aim", origin + kBehind, facingBack, false},
        {"ahead but facing away", origin + kStraight, ahead, false},
        {"ahead, turned just past the facing threshold", origin + kStraight, Vec3(0.97f, 0, -0.243f), false},
        {"on the aim's own origin (no direction)", origin, facingBack, false},
    };
    for (const Case& c : cases) {
        const game::AimMeasures m = game::MeasureAim(origin, ahead, c.target, c.targetForward);
        // The margin is above zero only when both measures pass. Exactly at a threshold it must
        // not be, which is why the comparison is strict.
        EXPECT_EQ(m.Margin(0.8f, 0.25f) > 0, c.qualifies)
            << c.what << ": " << m.alignment << ", " << m.facing;
    }
}

}  // namespace
