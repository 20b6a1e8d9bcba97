#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

using LayoutTest = UiFixture;

struct Layout {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    PixelRect expected;  // inside a parent panel covering (20, 40)..(700, 1240)
};

TEST_F(LayoutTest, AnchorsPivotAndSizeGiveTheScreenRect) {
    Rect& panel = Node::Create("Panel", canvas).Add<Rect>();
    panel.Stretch();
    panel.sizeDelta = {-40, -80};  // 20 and 40 pixels in from every edge
    ASSERT_EQ(panel.ScreenRect().min, Vec2(20, 40));
    ASSERT_EQ(panel.ScreenRect().max, Vec2(700, 1240));

    const Layout cases[] = {
        {"centred box",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {{310, 615}, {410, 665}}},
        {"top-right corner, pivot there",
         {1, 1},
         {1, 1},
         {1, 1},
         {100, 50},
         {-10, -10},
         {{590, 1180}, {690, 1230}}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {0, 0}, {{20, 40}, {700, 100}}},
        {"left half, inset", {0, 0}, {0.5f, 1}, {0, 0}, {-10, -20}, {5, 10}, {{25, 50}, {355, 1230}}},
    };
    for (const Layout& c : cases) {
        Rect& r = Node::Create(c.name, &panel.node()).Add<Rect>();
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.sizeDelta = c.sizeDelta;
        r.SetAnchoredPosition(c.anchoredPosition);
        PixelRect got = r.ScreenRect();
        EXPECT_EQ(got.min, c.expected.min) << c.name;
        EXPECT_EQ(got.max, c.expected.max) << c.name;
        Vec3 p = r.node().Position();
        EXPECT_EQ(Vec2(p.x, p.y), c.expected.min + c.pivot * (c.expected.max - c.expected.min))
            << c.name << ": the node stands at its pivot";
    }
}

TEST_F(LayoutTest, MovingTheNodeMovesItsRectAndAParentCarriesItsChildren) {
    Image& marker = Make<Image>("HitImage", {100, 100}, {40, 40});
    // A script puts the marker at a projected point (x, y in pixels, z the depth).
    marker.node().SetPosition({500, 300, 7});
    EXPECT_EQ(marker.rect().ScreenRect().Center(), Vec2(500, 300));
    EXPECT_EQ(marker.node().Position().z, 7);
    EXPECT_EQ(marker.rect().anchoredPosition(), Vec2(500 - 360, 300 - 640));

    Image& child = Make<Image>("Dot", {510, 300}, {4, 4}, &marker.node());
    marker.node().SetPosition({200, 200, 7});
    EXPECT_EQ(child.rect().ScreenRect().Center(), Vec2(210, 200)) << "a child keeps its offset";
    marker.node().SetLocalScale({2, 2, 1});
    EXPECT_EQ(marker.rect().ScreenRect().Size(), Vec2(80, 80)) << "scale grows the drawn rect";
}

TEST_F(LayoutTest, CanvasGroupAlphaIsInheritedMultiplicatively) {
    Node& screen = Node::Create("HitScreen", canvas);
    auto& outer = screen.Add<CanvasGroup>();
    Node& inner = Node::Create("Flash", &screen);
    auto& innerGroup = inner.Add<CanvasGroup>();
    Image& image = Make<Image>("Image", {360, 640}, {10, 10}, &inner);
    image.color = {1, 0, 0, 0.5f};

    struct Case {
        const char* name;
        float outer, inner;
        bool innerIgnoresParents, outerEnabled;
        float alpha;
    };
    const Case cases[] = {
        {"both groups", 0.5f, 0.4f, false, true, 0.5f * 0.5f * 0.4f},
        {"outer hides all", 0, 1, false, true, 0},
        {"inner ignores its parents", 0, 0.4f, true, true, 0.5f * 0.4f},
        {"disabled outer group", 0.5f, 0.4f, false, false, 0.5f * 0.4f},
        {"alpha above 1 is clamped", 3, 1, false, true, 0.5f},
    };
    for (const Case& c : cases) {
        outer.alpha = c.outer;
        innerGroup.alpha = c.inner;
        innerGroup.ignoreParentGroups = c.innerIgnoresParents;
        outer.SetEnabled(c.outerEnabled);
        EXPECT_FLOAT_EQ(image.DrawColor().a, c.alpha) << c.name;
        EXPECT_FLOAT_EQ(image.DrawColor().r, 1) << c.name << ": only alpha changes";
    }
}

}  // namespace
