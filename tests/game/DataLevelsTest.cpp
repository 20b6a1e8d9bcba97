#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "actors/BodyParts.h"
#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/animation/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefs.h"
#include "engine/core/Registry.h"
#include "engine/data/DataDirectory.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/sdk/SocialSdk.h"
#include "game/Game.h"
#include "game/GameTypes.h"
#include "player/RotateAroundSystem.h"
#include "records/Components.h"
#include "records/GameStateHelper.h"
#include "records/Progress.h"
#include "records/StaticData.h"
#include "screens/Screens.h"
#include "screens/UI.h"
#include "support/TempDataDirectory.h"

namespace {

// The shipped data: the boot scene, the level scenes and the prefabs they use, as the game runs them.
struct DataLevelsTest : ::testing::Test {
    std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("skyblade-data-" + std::to_string(::getpid()));
    std::unique_ptr<engine::App> app = std::make_unique<engine::App>();  // first: it resets the log sink
    engine::LogCapture log;

    void SetUp() override {
        engine::Prefs::SetDirectory(prefs.string());
        game::RegisterGameTypes();
        auto levels = game::Levels::Load(engine::DataDirectory() + "/levels.json");
        std::vector<std::string> build{"Boot"};
        build.insert(build.end(), levels.Scenes.begin(), levels.Scenes.end());
        app->Scenes().SetBuildList(build);
    }
    void TearDown() override {
        app.reset();
        std::filesystem::remove_all(prefs);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(1.0f / 60.0f);
    }
    game::Game* LevelDriver() {
        auto found = app->Scenes().ActiveScene().FindAll<game::Game>();
        return found.empty() ? nullptr : found.front();
    }
};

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

// The shipped prefabs with one reference taken away by a scene's overrides: what the fighter, an enemy
// and a point cannot do without stops the load and names the prefab's behaviour; the rest may be empty.
TEST_F(DataLevelsTest, AMissingRequiredReferenceStopsTheLoadAndOptionalOnesMayBeEmpty) {
    const std::string shipped = engine::DataDirectory();
    fixture::TempDataDirectory data{"required", {"scenes"}};
    data.Link(shipped, {"prefabs", "animations", "materials"});
    struct Case {
        const char* prefab;
        const char* overrides;
        const char* message;  // after "<prefab file>: "; empty: the scene loads
    } cases[] = {
        {"Brute", R"({"": {"EnemyActor": {"Animator": null}}})",
         "/behaviours/0/Animator: expected a required reference, but none is set"},
        {"Brute", R"({"": {"EnemyActor": {"Points": []}}})",
         "/behaviours/0/Points: expected a required reference, but the list is empty"},
        {"Brute", R"({"": {"EnemyActor": {"PreAttackFX": null}}})",
         "/behaviours/0/PreAttackFX: expected a required reference, but none is set"},
        {"Brute", R"({"": {"EnemyActor": {"Renderers": [null, "./Model/Torso"]}}})", ""},
        {"Brute", R"({"Skeleton/ShinL/Foot": {"Point": {"CutPart": null}}})",
         "/children/4/children/9/children/0/behaviours/0/CutPart: expected a required reference, but none is "
         "set"},
        {"Brute", R"({"Skeleton/Head/Head": {"Point": {"View": null}}})",
         "/children/4/children/3/children/3/behaviours/0/View: expected a required reference, but none is "
         "set"},
        {"Brute",
         R"({"Skeleton/ShinL/Foot": {"Point": {"render": null, "Root": null, "LockView": null, "DistortionObject": null}}})",
         ""},
        {"Fighter", R"({"": {"Player": {"AimPoint": null}}})",
         "/behaviours/0/AimPoint: expected a required reference, but none is set"},
        {"Fighter", R"({"": {"Player": {"Ragdoll": null}}})",
         "/behaviours/0/Ragdoll: expected a required reference, but none is set"},
        {"Fighter", R"({"": {"Player": {"DeadFX": []}}})", ""},
        {"Fighter", R"({"": {"Player": {"Rigidbody": null}}})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overrides);
        data.Write("scenes/Bad.json", std::string(R"({"nodes": [{"prefab": ")") + c.prefab +
                                          R"(", "overrides": )" + c.overrides + "}]}");
        std::string message = "(no DataError)";
        try {
            app->Scenes().LoadNow("Bad");
        } catch (const engine::DataError& e) {
            message = e.what();
        }
        if (c.message[0] == '\0')
            EXPECT_EQ(message, "(no DataError)");
        else
            EXPECT_EQ(message, data.FileOf(std::string("prefabs/") + c.prefab + ".json") + ": " + c.message);
    }
}

TEST_F(DataLevelsTest, APointsFullHealthMustBeAboveZero) {
    // The health bar's fill and the point's tint divide by it.
    const std::string shipped = engine::DataDirectory();
    fixture::TempDataDirectory data{"max-health", {"scenes"}};
    data.Link(shipped, {"prefabs", "animations", "materials"});
    struct Case {
        const char* value;
        bool refused;
    } cases[] = {{"0", true}, {"-2", true}, {"0.5", false}};
    const std::string scene = data.FileOf("scenes/Bad.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        data.Write("scenes/Bad.json", std::string(R"({"nodes": [{"prefab": "Sentinel", "overrides": )") +
                                          R"({"Skeleton/ShinL/FootL": {"Point": {"MaxHealth": )" + c.value +
                                          "}}}}]}");
        std::string message = "(no DataError)";
        try {
            app->Scenes().LoadNow("Bad");
        } catch (const engine::DataError& e) {
            message = e.what();
        }
        if (c.refused)
            EXPECT_EQ(message, scene +
                                   ": /nodes/0/overrides/Skeleton~1ShinL~1FootL/Point/MaxHealth: expected a "
                                   "number above 0, got " +
                                   c.value);
        else
            EXPECT_EQ(message, "(no DataError)");
    }
}

TEST_F(DataLevelsTest, DestroyedUiIsMadeAgainFromItsPrefabAtTheNextLevel) {
    app->Scenes().LoadNow("Level01");
    Frames(1);
    game::UI* first = engine::Registry::Get<game::UI>();
    ASSERT_NE(first, nullptr);
    engine::Node::Destroy(first->node());
    Frames(1);
    EXPECT_EQ(engine::Registry::Get<game::UI>(), nullptr);
    app->Scenes().LoadScene("Level02");
    Frames(2);
    game::UI* second = engine::Registry::Get<game::UI>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(LevelDriver()->RuntimeData->GameState, game::GameState::Before);
    EXPECT_TRUE(second->MenuScreen->node().ActiveSelf());
}

// A prefab no scene or setting names is never loaded, so no check ever reads it: each one shipped is
// named by the data that uses it.
TEST(ShippedPrefabs, EachIsNamedByTheScenesOrSettingsThatLoadIt) {
    namespace fs = std::filesystem;
    const fs::path data = engine::DataDirectory();
    std::set<std::string> named;
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& j) {
        if (j.is_string()) named.insert(j.get<std::string>());
        for (const auto& item : j.is_structured() ? j : nlohmann::json::array()) collect(item);
    };
    std::vector<fs::path> users{data / "settings.json"};
    for (const auto& entry : fs::directory_iterator(data / "scenes")) users.push_back(entry.path());
    for (const fs::path& user : users) collect(nlohmann::json::parse(std::ifstream(user)));
    for (const auto& entry : fs::directory_iterator(data / "prefabs"))
        EXPECT_TRUE(named.count(entry.path().stem().string())) << entry.path() << " is loaded by nothing";
}

}  // namespace
