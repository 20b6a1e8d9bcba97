/*
 * Checks two promises of the UI the fixture builds: CloseAll hides what was showing, and UI::Alive
 * follows the object's life rather than the level's.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "screens/Screens.h"
#include "screens/UI.h"
#include "support/LevelFixture.h"

namespace {

using engine::Node;

TEST(UiTest, CloseAllHidesEveryScreenTheComboCounterAndTheHitFlash) {
    fixture::GameWorld w;
    w.Frame();
    game::UI& ui = w.ui();
    game::Screen* screens[] = {ui.MenuScreen.Get(), ui.GameScreen.Get(), ui.WinScreen.Get(),
                               ui.LoseScreen.Get()};
    // Everything is switched on first, so the checks after CloseAll cannot pass on something that
    // was hidden from the start.
    for (game::Screen* screen : screens) screen->Show(true);
    ui.GameScreen->ComboText->node().SetActive(true);
    auto* flash = ui.HitScreen->node().Get<engine::CanvasGroup>();
    flash->alpha = 1;

    ui.CloseAll();

    for (game::Screen* screen : screens) EXPECT_FALSE(screen->node().ActiveSelf()) << screen->node().Name();
    EXPECT_FALSE(ui.GameScreen->ComboText->node().ActiveSelf());
    EXPECT_EQ(flash->alpha, 0);
    // The hit flash fades through its canvas group: its object stays active for the next flash.
    EXPECT_TRUE(ui.HitScreen->node().ActiveSelf());
}

TEST(UiTest, TheUiOutlivesLevelLoadsAndIsForgottenOnceDestroyed) {
    fixture::GameWorld w;
    w.LoadLevel(fixture::LevelBuilder().Enemy({game::PointType::Foot}), "First");
    // A second load puts the UI through a level change; it survives because the fixture marks its
    // root with DontDestroyOnLoad.
    w.LoadLevel(fixture::LevelBuilder().Enemy({game::PointType::Foot}), "Second");
    w.Frame();
    EXPECT_EQ(game::UI::Alive(), &w.ui());

    Node::Destroy(w.ui().node());
    w.Frame();
    EXPECT_EQ(game::UI::Alive(), nullptr);
}

}  // namespace
