/*
 * Follows the on-screen hints through a level: the intro and lesson texts, the level label, the
 * win title and the fading combo counter. The tests drive the game by taps, strikes, state
 * requests and flags on the player's entity, run some frames and then read which nodes are active
 * and what they show.
 */
#include <gtest/gtest.h>

#include "../support/LevelFixture.h"
#include "actors/Player.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "records/PlayerComponents.h"
#include "records/RuntimeData.h"
#include "scenery/Hints.h"

using namespace fixture;
using engine::Node;
using engine::Text;
using game::PointType;

namespace {

// The hint lines on a node of their own, over a level of one enemy whose foot dies at the first strike.
struct HintsTest : ::testing::Test {
    // Declared first, so the world exists before the nodes below are created in it; hud likewise
    // precedes its children.
    GameWorld level;
    Node& hud = Node::Create("Hud");
    Text& intro = Node::Create("Intro", &hud).Add<Text>();
    Text& lesson = Node::Create("Lesson", &hud).Add<Text>();
    Node& levelLabel = Node::Create("Level", &hud);
    Text& winTitle = Node::Create("WinTitle", &hud).Add<Text>();
    Text& combo = Node::Create("Combo", &hud).Add<Text>();
    game::Hints& hints = hud.Add<game::Hints>();

    HintsTest() {
        // Set before LoadLevel, since a scene change would otherwise destroy the hud and leave the
        // references above dangling.
        level.app().Scenes().DontDestroyOnLoad(hud);
        hints.Intro = intro;
        hints.Lesson = lesson;
        hints.Level = levelLabel;
        hints.WinTitle = winTitle;
        hints.Combo = combo;
        NeverChoosePoints(*level.settings);  // the taps of the tests launch no attack
        level.LoadLevel(LevelBuilder().Enemy(EnemyPlan{{{PointType::Foot, 1}, {PointType::Head, 2}}}));
    }
    bool Shown(const Text& text) const { return text.node().ActiveSelf(); }
};

TEST_F(HintsTest, TheIntroSaysTapAndTheFirstLevelTeachesUntilTheFirstStrikeLands) {
    level.Frame(2);
    EXPECT_FALSE(Shown(intro));
    EXPECT_FALSE(Shown(lesson));
    EXPECT_FALSE(levelLabel.ActiveSelf()) << "the title shows the level on its own";

    level.Tap();
    level.Frame(2);
    EXPECT_TRUE(Shown(intro));
    EXPECT_FALSE(Shown(lesson));
    EXPECT_TRUE(levelLabel.ActiveSelf());

    level.PlayToPlaying();
    EXPECT_FALSE(Shown(intro));
    EXPECT_TRUE(Shown(lesson));
    level.Frame(30);
    EXPECT_TRUE(Shown(lesson)) << "flying about is not yet a strike";

    // Strike takes the enemy and the point by index. The foot dies at one strike but the head
    // needs two, so the enemy still has a point left to fight.
    level.Strike(0, 0);  // the foot dies and leaves the enemy's points
    level.Frame(2);
    EXPECT_FALSE(Shown(lesson));
    level.Frame(30);
    EXPECT_FALSE(Shown(lesson)) << "a lesson once over stays over";
}

TEST_F(HintsTest, LaterLevelsDoNotTeach) {
    level.PlayToPlaying();
    // Counted from 0, so this is the second level; the win title adds one, and 2 reads as Level 3.
    level.runtime().Level = 1;
    level.Frame(2);
    EXPECT_FALSE(Shown(lesson));
}

TEST_F(HintsTest, TheWinScreenSaysWhichLevelWasCleared) {
    level.PlayToPlaying();
    level.runtime().Level = 2;
    level.RequestState(game::GameState::Win);
    level.Frame(2);
    EXPECT_EQ(winTitle.text, "Level 3 cleared");
}

TEST_F(HintsTest, TheComboCounterFadesOutAMomentAfterItsComboEnds) {
    level.PlayToPlaying();
    const ecs::Entity fighter = level.playerEntity();
    level.world().AddOrGet<game::ComboFlag>(fighter);
    combo.node().SetActive(true);
    level.Frame(60);
    EXPECT_TRUE(Shown(combo));
    EXPECT_FLOAT_EQ(combo.color.a, 1) << "shown whole while the combo lasts";

    // Without the flag the counter is whole after 0.3 seconds, partly faded after 0.8 and hidden
    // after 1.1.
    level.world().Del<game::ComboFlag>(fighter);
    level.Frame(0.3f);
    EXPECT_FLOAT_EQ(combo.color.a, 1) << "it holds a moment";
    level.Frame(0.3f);
    level.Frame(0.2f);
    EXPECT_GT(combo.color.a, 0);
    EXPECT_LT(combo.color.a, 1);
    level.Frame(0.3f);
    EXPECT_FALSE(Shown(combo));

    level.world().AddOrGet<game::ComboFlag>(fighter);  // the next combo shows at full strength again
    combo.node().SetActive(true);
    level.Frame(2);
    EXPECT_FLOAT_EQ(combo.color.a, 1);
}

}  // namespace
