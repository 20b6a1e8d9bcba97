#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "scenery/LeftBehind.h"

using engine::Node;
using engine::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60;

// The strike's blade: carried by the fighter, let go at the end of a combo window, shown again at the
// next dash.
TEST(LeftBehindTest, ALetGoEffectShrinksAwayAndIsCarriedAgainWhenShownAgain) {
    engine::App app;
    Node& fighter = Node::Create("Fighter");
    Node& blade = Node::Create("Blade", &fighter);
    blade.SetLocalPosition({0, 1, 1});
    blade.Add<game::LeftBehind>().Seconds = 0.25f;
    blade.SetLocalScale(Vec3(0.5f));
    for (int i = 0; i < 30; ++i) app.Frame(kFrame);
    EXPECT_FLOAT_EQ(blade.LocalScale().x, 0.5f) << "left alone while carried";

    fighter.SetPosition({5, 0, 0});
    blade.SetParent(nullptr, true);  // left where the combo ended
    app.Frame(0.125f);
    EXPECT_NEAR(blade.LocalScale().x, 0.25f, 0.02f);
    EXPECT_TRUE(blade.ActiveSelf());
    app.Frame(0.125f);
    app.Frame(kFrame);
    EXPECT_FALSE(blade.ActiveSelf()) << "gone, not hanging in the air";

    fighter.SetPosition({-3, 2, 0});
    blade.SetActive(true);  // the next dash shows it
    EXPECT_EQ(blade.Parent(), &fighter);
    const Vec3 at = blade.Position();
    EXPECT_FLOAT_EQ(at.x, -3);
    EXPECT_FLOAT_EQ(at.y, 3);
    EXPECT_FLOAT_EQ(at.z, 1);
}

}  // namespace
