#include <gtest/gtest.h>

#include "actors/BodyParts.h"
#include "actors/EnemyActor.h"
#include "actors/Point.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "records/Components.h"
#include "records/RuntimeData.h"
#include "support/LevelFixture.h"

using game::GameState;
using game::PointType;

namespace {

struct SuccessionTest : ::testing::Test {
    fixture::GameWorld w;

    void SetUp() override {
        w.settings->EnemyDeadMaterial =
            std::make_shared<engine::Material>("Standard", engine::Color::Black());
    }
    /// `count` enemies with a foot and a head each, waiting their turn in their moving animation.
    void Load(int count) {
        fixture::LevelBuilder level;
        for (int i = 0; i < count; ++i) level.Enemy({PointType::Foot, PointType::Head}, /*move=*/true);
        w.LoadLevel(level);
        w.Frame();
    }
    ecs::World& world() { return w.world(); }
    size_t Count(auto filterTag) {
        using Event = decltype(filterTag);
        return world().GetFilter<ecs::Inc<Event>>().Size();
    }
    /// Which markers of an enemy's points can be seen (a dead point is hidden with its marker).
    std::vector<bool> Views(size_t enemy, size_t count) {
        std::vector<bool> shown;
        for (size_t i = 0; i < count; ++i)
            shown.push_back(
                w.enemy(enemy).node().Find("Point" + std::to_string(i) + "/View")->ActiveInHierarchy());
        return shown;
    }
};

TEST_F(SuccessionTest, AKillFrameByFrameToTheWin) {
    Load(1);
    game::EnemyActor& enemy = w.enemy(0);
    ecs::Entity entity = enemy.Entity;
    w.Strike(0, 0, 0.5f);  // the foot, which lives on: its severed piece joins the enemy's renderers
    w.Frame();
    w.Strike(0, 1);  // then the head, and its piece
    w.Frame();       // frame F
    EXPECT_TRUE(world().Has<game::DeadEvent>(entity));

    w.Frame();  // F + 1: the body goes limp and takes the dead material
    EXPECT_FLOAT_EQ(enemy.Puppet->pinWeight, 0);
    EXPECT_EQ(enemy.Puppet->state(), engine::Puppet::State::Dead);
    ASSERT_EQ(enemy.Renderers.size(), 3u);
    for (auto& renderer : enemy.Renderers)
        for (auto& material : renderer->sharedMaterials()) EXPECT_EQ(material, w.settings->EnemyDeadMaterial);
    EXPECT_FALSE(w.point(0, 0).View->ActiveSelf());  // the foot's marker, shown until now
    EXPECT_TRUE(world().Has<game::DeadFlag>(entity));
    EXPECT_FALSE(world().Has<game::DeadEvent>(entity));
    EXPECT_EQ(Count(game::NextEnemyEvent{}), 1u);

    w.Frame();  // F + 2: no enemy is left
    EXPECT_EQ(Count(game::NextEnemyEvent{}), 0u);
    EXPECT_EQ(Count(game::WinEvent{}), 1u);
    EXPECT_EQ(w.runtime().GameState, GameState::Before);
    w.Frame();  // F + 3
    EXPECT_EQ(w.runtime().GameState, GameState::Win);
    EXPECT_EQ(w.runtime().IndexEnemy, 0);
    EXPECT_EQ(w.runtime().CurrentEnemy.Get(), &enemy);
}

TEST_F(SuccessionTest, EachKillHandsOverToTheNextEnemyAndTheLastOneWins) {
    for (int count : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(count) + " enemies");
        Load(count);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(w.runtime().IndexEnemy, i);
            w.Strike(static_cast<size_t>(i), 1);  // its head
            w.Frame(3);                           // F, F + 1, F + 2: the hand-over
            bool last = i == count - 1;
            EXPECT_EQ(w.runtime().IndexEnemy, last ? i : i + 1);
            EXPECT_EQ(w.runtime().CurrentEnemy.Get(), &w.enemy(static_cast<size_t>(last ? i : i + 1)));
            if (!last) {
                EXPECT_FALSE(w.enemy(static_cast<size_t>(i + 1)).Animator->GetBool("Move"));
            }
            EXPECT_EQ(w.runtime().GameState, GameState::Before);
        }
        w.Frame();
        EXPECT_EQ(w.runtime().GameState, GameState::Win);
    }
}

TEST_F(SuccessionTest, TheHandOverSendsTheFighterToTheNextEnemy) {
    for (bool orbiting : {true, false}) {
        SCOPED_TRACE(orbiting ? "from its orbit" : "with none of the orbit's components");
        Load(2);
        w.settings->ReloadTime = 2.5f;
        ecs::Entity fighter = w.playerEntity();
        world().AddOrGet<game::TransformRef>(fighter).preAttackPosition = {1, 2, 3};
        if (orbiting) {
            world().AddOrGet<game::PolarCoordinates>(fighter);
            world().AddOrGet<game::Controllabe>(fighter);
            world().AddOrGet<game::FindPointEvent>(fighter);
            world().AddOrGet<game::MoveToStartPointFlag>(fighter).time = 0.7f;  // reused, from its start
        }
        world().AddOrGet<game::NextEnemyEvent>(world().NewEntity());
        w.Frame();
        auto& flight = world().AddOrGet<game::MoveToStartPointFlag>(fighter);
        EXPECT_FLOAT_EQ(flight.time, 0);
        EXPECT_EQ(flight.start, engine::Vec3(1, 2, 3));
        EXPECT_TRUE(world().Has<game::RotateFlag>(fighter));
        float reload = world().AddOrGet<game::ReloadTime>(fighter).delayForAttack;
        EXPECT_LE(reload, 2.5f);
        EXPECT_GE(reload, 2.5f - 1.0f / 60);  // the fighter's reload may already have counted a frame
        EXPECT_FALSE(world().Has<game::PolarCoordinates>(fighter));
        EXPECT_FALSE(world().Has<game::Controllabe>(fighter));
        EXPECT_FALSE(world().Has<game::FindPointEvent>(fighter));
    }
}

TEST_F(SuccessionTest, TheHeadMarkerShowsOnceTwoPointsAreLeft) {
    w.LoadLevel(fixture::LevelBuilder().Enemy(
        {PointType::LeftHand, PointType::RightHand, PointType::Foot, PointType::Foot, PointType::Head}));
    w.Frame();
    EXPECT_EQ(Views(0, 5), (std::vector<bool>{true, true, true, true, false}));
    struct Step {
        size_t point;  // by its place in the list of points left
        std::vector<bool> views;
    } steps[] = {
        {0, {false, true, true, true, false}},    // 4 left
        {0, {false, false, true, true, false}},   // 3 left
        {0, {false, false, false, false, true}},  // a foot: the other foot goes too; 2 left, the head shows
    };
    for (const Step& step : steps) {
        w.Strike(0, step.point);
        w.Frame(2);  // the markers follow in the frame after the strike
        EXPECT_EQ(Views(0, 5), step.views) << w.enemy(0).Points.size() << " left";
    }
}

TEST_F(SuccessionTest, LosingOneOfTwoFeetHidesTheOther) {
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Foot, PointType::Foot, PointType::LeftHand}));
    w.Frame();
    EXPECT_EQ(Views(0, 3), (std::vector<bool>{true, true, true}));
    w.Strike(0, 1);
    w.Frame(2);
    EXPECT_TRUE(w.world().Has<game::FootCutFlag>(w.enemy(0).Entity));
    EXPECT_EQ(Views(0, 3), (std::vector<bool>{false, false, true}));
}

TEST_F(SuccessionTest, TheLastEnemysMarkersStayHiddenAfterItsDeath) {
    Load(1);
    ASSERT_EQ(Views(0, 2), (std::vector<bool>{true, true}));
    w.Strike(0, 1);
    w.Frame(10);
    EXPECT_EQ(w.runtime().CurrentEnemy.Get(), &w.enemy(0));
    EXPECT_EQ(Views(0, 2), (std::vector<bool>{false, false}));
}

}  // namespace
