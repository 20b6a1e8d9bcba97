#include <gtest/gtest.h>

#include "actors/Player.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "scenery/Cullable.h"
#include "support/LevelFixture.h"

namespace {

// The first shipped level, as the game opens it: a pillar stands between the intro camera and the
// fighter's start point, and a zone around the start point shows a banner while the fighter is in it.
TEST(ShippedLevel, ThePillarInTheWayFadesAndTheBannerShowsWhileTheFighterIsInItsZone) {
    fixture::GameWorld w;
    w.app().Scenes().LoadNow("Level01");
    engine::Scene& level = w.app().Scenes().ActiveScene();
    auto* pillar = level.Find("Pillar")->Get<game::Cullable>();
    engine::Node& banner = *level.Find("StartZone/Banner");

    w.Frame();
    EXPECT_FALSE(banner.ActiveSelf());  // hidden when the zone starts, before any contact
    w.Frame();                          // the main camera has moved to the intro camera
    EXPECT_TRUE(pillar->Occluding());
    w.Frame(21);  // a third of a second fades it out
    EXPECT_EQ(pillar->m_currentAlpha, 0.0f);
    EXPECT_EQ(pillar->myRender->propertyBlock().GetFloat("_PosSlider", -1), 0.0f);
    EXPECT_TRUE(banner.ActiveSelf());

    w.player().node().SetPosition({-6, 3, 3});  // out of the zone and out of the pillar's shadow
    w.Frame(21);
    EXPECT_FALSE(pillar->Occluding());
    EXPECT_EQ(pillar->m_currentAlpha, 1.0f);
    EXPECT_FALSE(banner.ActiveSelf());
}

}  // namespace
