#include <gtest/gtest.h>

#include "actors/BodyParts.h"
#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/animation/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/data/DataDirectory.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/sdk/SocialSdk.h"
#include "game/DataLevelsFixture.h"
#include "game/Game.h"
#include "game/GameTypes.h"
#include "player/RotateAroundSystem.h"
#include "records/Components.h"
#include "records/GameStateHelper.h"
#include "records/Progress.h"
#include "records/StaticData.h"
#include "screens/UI.h"
#include "support/TempDataDirectory.h"

namespace {

using fixture::DataLevelsTest;

TEST_F(DataLevelsTest, BootLoadsTheStoredLevelWithTheUiMadeOnce) {
    game::Progress::SetCurrentLevel(8);  // six levels, one skipped after the first round: scene 3
    app->Scenes().LoadNow("Boot");
    Frames(1);
    game::UI* ui = engine::Registry::Get<game::UI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(app->Scenes().ActiveScene().Name(), "Boot");
    Frames(2);  // the boot waits one frame, then the load applies at the start of the next
    EXPECT_EQ(app->Scenes().ActiveScene().Name(), "Level04");
    ASSERT_NE(LevelDriver(), nullptr);
    EXPECT_EQ(engine::Registry::Get<game::UI>(), ui);
    EXPECT_TRUE(engine::SocialSdk::IsInitialized());
    EXPECT_EQ(LevelDriver()->RuntimeData->GameState, game::GameState::Before);
    for (auto& line : log.Lines()) EXPECT_EQ(line.find("missing reference"), std::string::npos) << line;
}

// Every level of the list passes the level checks as it loads, and plays into its orbit.
TEST_F(DataLevelsTest, EveryLevelOpensDirectlyAndStarts) {
    for (const std::string& name : game::Levels::Load(engine::DataDirectory() + "/levels.json").Scenes) {
        SCOPED_TRACE(name);
        log.Clear();
        app->Scenes().LoadNow(name);
        game::Game* game = LevelDriver();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->World(), nullptr);
        Frames(2);
        EXPECT_EQ(game->RuntimeData->GameState, game::GameState::Before);
        EXPECT_EQ(engine::Registry::Get<game::StaticData>(), game->StaticData.get());
        ecs::World& world = *game->World();
        world.AddOrGet<game::StartGameEvent>(world.NewEntity());
        Frames(2);
        EXPECT_EQ(game->RuntimeData->GameState, game::GameState::PreStart);
        Frames(120);  // the intro clip ends through the fighter's relay and the fighter takes up its orbit
        ecs::Entity fighter = game->SceneData.Player->Entity;
        ASSERT_TRUE(world.Has<game::PolarCoordinates>(fighter));
        // The orbit's angle comes from the enemy's facing: its point is where the fighter stands only
        // because the start point lies in front of the enemy.
        const auto& orbit = world.AddOrGet<game::PolarCoordinates>(fighter);
        engine::Vec3 orbitPoint =
            orbit.Center + game::RotateAroundSystem::GetPosition(orbit.Angle, orbit.Y, orbit.Radius);
        EXPECT_LT(glm::distance(orbitPoint, game->SceneData.Player->node().Position()), 1e-3f);
        for (auto& enemy : game->SceneData.Enemies) {
            EXPECT_TRUE(world.Has<game::Enemy>(enemy->Entity));
            engine::Vec3 local = enemy->node().InverseTransformPoint(enemy->StartPoint->Position());
            EXPECT_NEAR(local.x, 0, 1e-4f) << enemy->node().Name() << "'s start point is off its facing line";
            EXPECT_GT(local.z, 0) << enemy->node().Name() << "'s start point is behind it";
        }
        for (auto& line : log.Lines()) {
            EXPECT_EQ(line.find("missing reference"), std::string::npos) << line;
            EXPECT_EQ(line.find("no behaviour has this method"), std::string::npos) << line;
        }
    }
}

// Every shipped point severs a skinned limb of its enemy and pushes a bone of the enemy's puppet.
TEST_F(DataLevelsTest, EveryShippedPointSeversALimbAndPushesThePuppet) {
    app->Scenes().LoadNow("Level01");
    game::Game& game = *LevelDriver();
    Frames(2);
    ecs::World& world = *game.World();
    EXPECT_EQ(game.SceneData.Player->node().Tag(), "Player");
    game::EnemyActor& enemy = *game.SceneData.Enemies[0];
    std::vector<engine::Ref<game::Point>> points = enemy.Points;
    for (auto& point : points) {
        SCOPED_TRACE(point->node().Name());
        EXPECT_NE(point->BodyTargetRigidbody->node().Get<engine::PuppetBody>(), nullptr);
        EXPECT_FALSE(point->BodyTargetRigidbody->isKinematic());
        size_t renderers = enemy.Renderers.size();
        world.AddOrGet<game::AttackInProgress>(enemy.Entity).value = point;
        world.AddOrGet<game::HitEvent>(enemy.Entity).damage = 1;
        Frames(1);
        ASSERT_TRUE(point->CutPart->IsCut());
        EXPECT_FALSE(point->CutPart->Skin->enabled());
        EXPECT_GT(point->CutPart->Mesh->Get<engine::MeshCollider>()->points().size(), 4u);
        EXPECT_EQ(enemy.Renderers.size(), renderers + 1);
    }
    for (auto& line : log.Lines()) EXPECT_EQ(line.find("missing reference"), std::string::npos) << line;
}

// Each kind of shipped giant, through its own animations and relays: every strike winds up for at
// least 0.8 s before its deadly volume turns on, and turns it off again within the blow.
TEST_F(DataLevelsTest, EveryShippedStrikeWindsUpBeforeItsVolumeTurnsOnAndOffWithinTheBlow) {
    for (const char* name : {"Level01", "Level02"}) {  // the brute, then the sentinel
        app->Scenes().LoadNow(name);
        Frames(2);  // before the first tap no enemy strikes by itself
        game::EnemyActor& enemy = *LevelDriver()->SceneData.Enemies[0];
        const engine::Collider& volume = *enemy.HitTargetCollider;
        for (const char* strike : {"Hit0", "Hit1", "Hit2", "Hit3", "HitUp", "HitDown"}) {
            SCOPED_TRACE(std::string(name) + " " + enemy.node().Name() + " " + strike);
            ASSERT_FALSE(volume.enabled());
            enemy.Animator->SetTrigger(strike);
            int on = -1, off = -1, switches = 0;
            bool was = false;
            for (int frame = 1; frame <= 4 * 60; ++frame) {
                Frames(1);
                if (volume.enabled() != was) {
                    ++switches;
                    (was ? off : on) = frame;
                    was = !was;
                }
            }
            EXPECT_EQ(switches, 2);
            EXPECT_GE(on / 60.0f, 0.8f);
            EXPECT_GT(off, on);
            EXPECT_LE((off - on) / 60.0f, 0.5f);
        }
    }
}

}  // namespace
