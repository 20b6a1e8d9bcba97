/*
 * Drives a level through its states frame by frame and checks what each change leaves in the
 * runtime data, the screens, the stored progress and the world. A test queues a request, through
 * ChangeState or an event on an entity, and then steps a frame, because requests are applied
 * inside the frame and not at the call. One GameWorld serves a whole test, so the stored level,
 * the UI object and the log carry over from one load to the next within it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "records/Components.h"
#include "records/GameStateHelper.h"
#include "records/Helpers.h"
#include "records/Progress.h"
#include "screens/Screens.h"
#include "screens/UI.h"
#include "support/LevelFixture.h"

using game::GameState;
using game::PointType;

namespace {

struct GameStatesTest : ::testing::Test {
    fixture::GameWorld w;

    void LoadOneEnemy() { w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Foot, PointType::Head})); }
    // What the first tap in Before leaves for the next frame.
    void FirstTap() { w.world().AddOrGet<game::StartGameEvent>(w.world().NewEntity()); }
    // Looks at the node's active flag and not at canvas alpha, which is how recording mode hides
    // the UI.
    bool Shown(const engine::Behaviour& screen) { return screen.node().ActiveSelf(); }
};

TEST_F(GameStatesTest, StatesAdvanceFrameByFrame) {
    fixture::NeverChoosePoints(*w.settings);  // the finger lifts in Playing with a point in the aim
    LoadOneEnemy();
    game::UI& ui = w.ui();
    EXPECT_EQ(w.runtime().GameState, GameState::None);  // the set-up's request waits for the first frame
    EXPECT_TRUE(Shown(*ui.GameScreen));

    w.Frame();
    EXPECT_EQ(w.runtime().GameState, GameState::Before);
    EXPECT_TRUE(Shown(*ui.MenuScreen));
    EXPECT_FALSE(Shown(*ui.GameScreen));
    EXPECT_EQ(ui.MenuScreen->Level->text, "Level 1");  // nothing stored yet

    // Taps in two consecutive frames: the first is turned into PreStart at step 5 of the next frame,
    // so the second, read at step 7 of that frame, already asks for Playing.
    FirstTap();
    w.Frame();
    EXPECT_EQ(w.runtime().GameState, GameState::PreStart);
    EXPECT_FALSE(Shown(*ui.MenuScreen));
    EXPECT_FALSE(w.game().SceneData.CinetimaticCamera->ActiveSelf());
    EXPECT_TRUE(w.game().SceneData.GameplayCamera->ActiveSelf());
    ecs::Entity fighter = w.playerEntity();
    EXPECT_TRUE(w.world().Has<game::Controllabe>(fighter));
    EXPECT_TRUE(w.world().Has<game::RotateFlag>(fighter));
    EXPECT_TRUE(w.world().Has<game::SpecAnimFlag>(fighter));
    EXPECT_TRUE(w.player().Animator->GetBool("isSpecAnim"));
    EXPECT_FALSE(w.world().Has<game::PolarCoordinates>(fighter));  // the tap's event is not the intro's end
    game::GameStateHelper::ChangeState(w.world(), GameState::Playing);

    w.Frame();
    EXPECT_EQ(w.runtime().GameState, GameState::Playing);
    // Equal because the start is stamped in the same frame that enters Playing; a stamp from an
    // earlier frame would lag behind the clock.
    EXPECT_FLOAT_EQ(w.runtime().LevelStartedTime, engine::Time::RealtimeSinceStartup());

    // The event sits on an entity of its own, which must be gone after the frame: one fighter, one
    // enemy and two points make 4, and a leftover event would make 5.
    w.world().AddOrGet<game::WinEvent>(w.world().NewEntity());
    w.Frame();
    EXPECT_EQ(w.runtime().GameState, GameState::Win);
    EXPECT_TRUE(Shown(*ui.WinScreen));
    EXPECT_EQ(game::Progress::CurrentLevel(), 1);  // stored at once, before any button
    EXPECT_EQ(w.world().EntityCount(),
              4u);  // the fighter, the enemy, its two points: no event entity is left
}

// The same event means two things, depending on its entity: on one of its own it starts the level,
// on the fighter it ends the intro.
TEST_F(GameStatesTest, StartEventOnTheFighterDoesNotStartTheLevel) {
    LoadOneEnemy();
    w.Frame();
    w.world().AddOrGet<game::StartGameEvent>(w.playerEntity());
    w.Frame();
    EXPECT_EQ(w.runtime().GameState, GameState::Before);
    // It is the intro's end instead: the fighter took up its orbit with it.
    EXPECT_FALSE(w.world().Has<game::StartGameEvent>(w.playerEntity()));
    EXPECT_TRUE(w.world().Has<game::PolarCoordinates>(w.playerEntity()));
}

// Both requests are made before one frame runs. Lose comes first and PreStart replaces it, so the
// lose screen must not be showing afterwards.
TEST_F(GameStatesTest, LaterChangeInTheSameFrameDecides) {
    LoadOneEnemy();
    w.Frame();
    game::GameStateHelper::ChangeState(w.world(), GameState::Lose);
    game::GameStateHelper::ChangeState(w.world(), GameState::PreStart);
    w.Frame();
    EXPECT_EQ(w.runtime().GameState, GameState::PreStart);
    EXPECT_FALSE(Shown(*w.ui().LoseScreen));
}

// The game never asks for such a state; asked for anyway, it is reported once and the next
// request is applied as usual.
TEST_F(GameStatesTest, AStateOutsideTheListIsReportedOnceAndDropped) {
    // None is a real value, the one the runtime data starts with, yet it is refused as a request
    // just like 42.
    for (int bad : {static_cast<int>(GameState::None), 42}) {
        SCOPED_TRACE(bad);
        LoadOneEnemy();
        w.Frame();
        // The log is shared by both passes and by the load, so it is emptied right before the bad
        // request.
        w.log.Clear();
        game::GameStateHelper::ChangeState(w.world(), static_cast<GameState>(bad));
        // Three frames and not one: a request left in the world would be reported again in each,
        // giving three lines where one is expected.
        w.Frame(3);
        const std::string line = "no game state " + std::to_string(bad);
        EXPECT_EQ(std::count(w.log.Lines().begin(), w.log.Lines().end(), line), 1);
        game::GameStateHelper::ChangeState(w.world(), GameState::Lose);
        w.Frame();
        EXPECT_EQ(w.runtime().GameState, GameState::Lose);
        EXPECT_TRUE(Shown(*w.ui().LoseScreen));
    }
}

TEST_F(GameStatesTest, RecordingModeHidesTheWholeUiAndStateChangesKeepIt) {
    for (bool recording : {false, true}) {
        // Set before the load, so the level starts with the mode already chosen.
        w.settings->RecordingMode = recording;
        w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Head}), recording ? "Recording" : "Normal");
        w.Frame(2);
        game::GameStateHelper::ChangeState(w.world(), GameState::Lose);
        w.Frame();
        EXPECT_FLOAT_EQ(w.ui().CanvasGroup->alpha, recording ? 0.0f : 1.0f);
        // Zero in both passes. With recording off the whole canvas is at 1, so this shows that the
        // state change did not make the hit screen visible.
        EXPECT_FLOAT_EQ(engine::CanvasGroup::AlphaAt(w.ui().HitScreen->node()), 0.0f);
    }
}

TEST_F(GameStatesTest, HealthSliderShowsTheFirstEnemysPointsWhenThereAreSeveral) {
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Head}), "One");
    EXPECT_FALSE(w.ui().GameScreen->EnemyHealthSlider->node().ActiveSelf());

    // Turned on by hand, because the check after the next load asks whether that load leaves the
    // slider on.
    w.ui().GameScreen->EnemyHealthSlider->node().SetActive(true);
    w.LoadLevel(fixture::LevelBuilder()
                    .Enemy({PointType::Foot, PointType::LeftHand, PointType::Head})
                    .Enemy({PointType::Head}),
                "Two");
    auto& slider = *w.ui().GameScreen->EnemyHealthSlider;
    EXPECT_TRUE(slider.node().ActiveSelf());
    // The first enemy brings 3 points and the second 1; a total over the level would read 4.
    EXPECT_FLOAT_EQ(slider.maxValue, 3);
    EXPECT_FLOAT_EQ(slider.value(), 3);
}

TEST_F(GameStatesTest, LevelLabelShowsTheStoredNumberPlusOne) {
    // Stored before the load, because the game screen's label is read with no frame in between,
    // while the menu's is read after the first frame.
    game::Progress::SetCurrentLevel(11);
    LoadOneEnemy();
    EXPECT_EQ(w.ui().GameScreen->Level->text, "Level 12");
    w.Frame();
    EXPECT_EQ(w.ui().MenuScreen->Level->text, "Level 12");
}

// A stored level from a damaged or ancient store: the label and what a win stores stay in range.
TEST_F(GameStatesTest, StoredLevelsAtTheEdgesShowAndWinWithinTheIntegerRange) {
    // Negative levels count as 0, so -4 shows "Level 1" and a win stores 1. A win otherwise stores
    // one more, 2147483645 becoming 2147483646, but it stops there: the label adds one, and
    // 2147483647 is the largest int. A stored 2147483647 is therefore shown without the added one.
    struct Case {
        int stored;
        const char* label;
        int afterWin;
    } cases[] = {
        {-4, "Level 1", 1},
        {0, "Level 1", 1},
        {2147483645, "Level 2147483646", 2147483646},
        {2147483646, "Level 2147483647", 2147483646},
        {2147483647, "Level 2147483647", 2147483647},  // a win never lowers the stored level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        game::Progress::SetCurrentLevel(c.stored);
        LoadOneEnemy();
        w.Frame();
        EXPECT_EQ(w.ui().MenuScreen->Level->text, c.label);
        game::GameStateHelper::ChangeState(w.world(), GameState::Win);
        w.Frame();
        EXPECT_EQ(game::Progress::CurrentLevel(), c.afterWin);
    }
}

TEST_F(GameStatesTest, WinAndLoseButtonsActOncePerClickAcrossLoads) {
    for (int i = 0; i < 3; ++i)
        w.AddLevel(fixture::LevelBuilder().Enemy({PointType::Head}), "Level" + std::to_string(i));
    w.app().Scenes().LoadNow("Level0");
    // The wins store 1, 2 and 3, so the scenes opened are Level1, Level2 and, as 3 % 3 is 0,
    // Level0 again.
    for (int round = 0; round < 3; ++round) {
        w.Frame();
        game::GameStateHelper::ChangeState(w.world(), GameState::Win);
        w.Frame(2);  // the screen shows, then starts
        int stored = game::Progress::CurrentLevel();
        w.ui().WinScreen->NextLevelButton->Click();
        // The click only asks for the load, which is applied in the next frame, so the scene's
        // name is read after it.
        w.Frame();
        EXPECT_EQ(w.app().Scenes().ActiveScene().Name(), "Level" + std::to_string(stored % 3));
    }
    EXPECT_EQ(game::Progress::CurrentLevel(), 3);

    // The rounds ended in Level0, and the lose button must open that same scene again.
    std::string before = w.app().Scenes().ActiveScene().Name();
    w.Frame();
    game::GameStateHelper::ChangeState(w.world(), GameState::Lose);
    w.Frame(2);
    w.ui().LoseScreen->NextLevelButton->Click();
    w.Frame();
    EXPECT_EQ(w.app().Scenes().ActiveScene().Name(), before);
    EXPECT_EQ(game::Progress::CurrentLevel(), 3);  // a loss changes nothing stored
    // The UI outlives the loads, so a listener added for each level and not removed would pile up
    // here, and one click would act several times.
    EXPECT_EQ(w.ui().WinScreen->NextLevelButton->onClick.Count(), 1u);
}

TEST_F(GameStatesTest, DebugLoseLosesTheLevelAndDebugWinWinsIt) {
    LoadOneEnemy();
    w.Frame();
    // Found by node name, so this test depends on the UI keeping that name.
    auto& debug = *w.ui().node().Find("DebugScreen")->Get<game::DebugScreen>();
    debug.Lose();
    w.Frame();
    EXPECT_EQ(w.runtime().GameState, GameState::Lose);
    // Asked for while the level is already lost: a finished level still accepts a change of state.
    debug.Win();
    w.Frame();
    EXPECT_EQ(w.runtime().GameState, GameState::Win);
}

TEST_F(GameStatesTest, UiObjectIsReusedAcrossLoads) {
    game::UI* first = &w.ui();
    w.AddLevel(fixture::LevelBuilder().Enemy({PointType::Head}), "A");
    w.AddLevel(fixture::LevelBuilder().Enemy({PointType::Head}), "B");
    w.app().Scenes().LoadNow("A");
    w.Frame();
    // LoadScene leaves the change to a later frame, unlike LoadNow, so frames have to run before B
    // is the active scene.
    w.app().Scenes().LoadScene("B");
    w.Frame(2);
    EXPECT_EQ(engine::Registry::Get<game::UI>(), first);
    size_t uis = 0;
    // Counts over all open scenes, because a UI that survives a scene change need not belong to
    // the active one.
    for (engine::Scene* scene : w.app().Scenes().OpenScenes()) uis += scene->FindAll<game::UI>(true).size();
    EXPECT_EQ(uis, 1u);
}

// A level with no enemies does not throw as it loads, unlike one that fails the level checks. It
// is reported in the log, and the frames run on with a driver that has no world.
TEST_F(GameStatesTest, LevelWithoutEnemiesIsReportedAndDoesNotStart) {
    w.LoadLevel(fixture::LevelBuilder(), "Empty");
    w.Frame(2);
    EXPECT_TRUE(w.log.Contains("scene 'Empty': the level has no enemies"));
    EXPECT_EQ(w.game().World(), nullptr);
}

TEST_F(GameStatesTest, LevelStartsTheSocialSdkWhenItIsNotRunning) {
    LoadOneEnemy();
    // Loading alone does not start the SDK; the level's first frame does.
    EXPECT_FALSE(engine::SocialSdk::IsInitialized());
    w.Frame();
    EXPECT_TRUE(engine::SocialSdk::IsInitialized());
    EXPECT_TRUE(w.log.Contains("social: ActivateApp"));
    // The registry points at the driver's own static data and world, not at copies of them.
    EXPECT_EQ(engine::Registry::Get<game::StaticData>(), w.game().StaticData.get());
    EXPECT_EQ(engine::Registry::Get<ecs::World>(), w.game().World());
}

TEST_F(GameStatesTest, SocialSdkCallbacksLogAsWritten) {
    // Set before the first frame, which is where the SDK is started. It fails one start only, so
    // the second level's succeeds.
    engine::SocialSdk::FailNextInit();
    LoadOneEnemy();
    // The callback logs even though the SDK has not been initialised yet.
    engine::SocialSdk::SimulateVisibility(false);
    EXPECT_TRUE(w.log.Contains("Hide from game: x"));
    w.Frame();
    EXPECT_TRUE(w.log.Contains("Failed to initialise the social SDK"));
    EXPECT_FALSE(engine::SocialSdk::IsInitialized());
    // The next level start tries again.
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Head}), "Again");
    w.Frame();
    EXPECT_TRUE(engine::SocialSdk::IsInitialized());
}

TEST_F(GameStatesTest, AuthoringActionsCollectEnemiesAndPoints) {
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Foot, PointType::Head}).Enemy({PointType::Head}));
    game::Game& game = w.game();
    auto authored = game.SceneData.Enemies;
    // Emptied first, so an equal list can only come from the search. The comparison covers the
    // order too.
    game.SceneData.Enemies.clear();
    game.FindEnemies();
    EXPECT_EQ(game.SceneData.Enemies, authored);

    game::EnemyActor& enemy = w.enemy(0);
    auto points = enemy.Points;
    // With point 0 switched off only the head point is left, so the old points[1] moves to index
    // 0.
    w.point(0, 0).node().SetActive(false);  // inactive points are left out
    enemy.FindPoints();
    ASSERT_EQ(enemy.Points.size(), 1u);
    EXPECT_EQ(enemy.Points[0], points[1]);
}

TEST_F(GameStatesTest, RestartByBuildIndexReloadsTheActiveScene) {
    // B is added second, so a restart that went to the first scene would open A and fail the name
    // check.
    w.AddLevel(fixture::LevelBuilder().Enemy({PointType::Head}), "A");
    w.AddLevel(fixture::LevelBuilder().Enemy({PointType::Head}), "B");
    w.app().Scenes().LoadNow("B");
    // Kept only to compare addresses: the reload gives the level a new world, so this pointer must
    // not be followed afterwards.
    ecs::World* before = w.game().World();
    game::Helpers::RestartLevel();
    w.Frame();
    EXPECT_EQ(w.app().Scenes().ActiveScene().Name(), "B");
    EXPECT_NE(w.game().World(), before);
}

}  // namespace
