/*
 * These tests compute widget rectangles from anchors, pivot, size and anchored position, and
 * compare them with numbers worked out by hand for a 720 × 1280 screen. They go on to node moves
 * and scaling, canvas scale factors, a canvas standing in the world and group alpha. The last test
 * has no expected numbers: it builds a small tree, reads its layout from one WidgetLayout reused
 * between cases, changes the tree, and then holds the refilled layout against what each widget
 * reports for itself. Screen size is set through static calls, so the test that changes it also
 * resets it.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/WidgetLayout.h"

using namespace engine;

namespace {

using LayoutTest = UiFixture;

// One row of the anchor table. The first five fields are written to a Rect as they stand; expected
// is in screen pixels with y growing upwards, so min is the bottom-left corner.
struct Layout {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    PixelRect expected;  // inside a parent panel covering (20, 40)..(700, 1240)
};

TEST_F(LayoutTest, AnchorsPivotAndSizeGiveTheScreenRect) {
    Rect& panel = Node::Create("Panel", canvas).Add<Rect>();
    panel.Stretch();
    panel.sizeDelta = {-40, -80};  // 20 and 40 pixels in from every edge
    // ASSERT rather than EXPECT, because every row below is worked out from this 680 × 1200 panel
    // and would mean nothing if the panel were elsewhere.
    ASSERT_EQ(panel.ScreenRect().min, Vec2(20, 40));
    ASSERT_EQ(panel.ScreenRect().max, Vec2(700, 1240));

    // A side's length is the anchor span times the parent's side, plus sizeDelta. For "left half,
    // inset" the width is 0.5 * 680 - 10 = 330 and the height 1200 - 20 = 1180; with the pivot at
    // the bottom-left, the offset (5, 10) moves that corner from (20, 40) to (25, 50), so the far
    // corner is (355, 1230). Where both anchors meet in a point, as in the top-right row, the span
    // is 0 and sizeDelta is the size itself.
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
        // The node's position depends on the pivot, not on the centre: the top-right row has pivot
        // (1, 1), so its node stands at (690, 1230), the rect's max corner.
        Vec3 p = r.node().Position();
        EXPECT_EQ(Vec2(p.x, p.y), c.expected.min + c.pivot * (c.expected.max - c.expected.min))
            << c.name << ": the node stands at its pivot";
    }
}

TEST_F(LayoutTest, MovingTheNodeMovesItsRectAndAParentCarriesItsChildren) {
    Image& marker = Make<Image>("HitImage", {100, 100}, {40, 40});
    // A script puts the marker at a projected point (x, y in pixels, z the depth).
    marker.node().SetPosition({500, 300, 7});
    // The pivot set by Make is the middle, so the node's new position is also the rect's centre.
    EXPECT_EQ(marker.rect().ScreenRect().Center(), Vec2(500, 300));
    EXPECT_EQ(marker.node().Position().z, 7);
    // Moving the node is reflected back into the anchored position, measured from the anchor at
    // the screen's centre (360, 640): (140, -340).
    EXPECT_EQ(marker.rect().anchoredPosition(), Vec2(500 - 360, 300 - 640));

    // Placed 10 pixels right of the marker's centre; that offset is what has to survive the
    // parent's move.
    Image& child = Make<Image>("Dot", {510, 300}, {4, 4}, &marker.node());
    marker.node().SetPosition({200, 200, 7});
    EXPECT_EQ(child.rect().ScreenRect().Center(), Vec2(210, 200)) << "a child keeps its offset";
    marker.node().SetLocalScale({2, 2, 1});
    EXPECT_EQ(marker.rect().ScreenRect().Size(), Vec2(80, 80)) << "scale grows the drawn rect";
}

// One row of the scale table: a screen size, the canvas's matching settings, and the factor
// expected from them.
struct ScaleCase {
    const char* name;
    int width, height;
    Canvas::ScreenMatch mode;
    float match;
    float scale;
};

TEST_F(LayoutTest, AReferenceResolutionScalesTheCanvasWithTheScreen) {
    auto& c = *canvas->Get<Canvas>();
    EXPECT_FLOAT_EQ(c.ScaleFactor(), 1) << "no reference: one canvas pixel per screen pixel";
    c.referenceResolution = {720, 1280};
    using M = Canvas::ScreenMatch;
    // The two candidate factors are width / 720 and height / 1280. Matching blends them on a log
    // scale, with 0 meaning width and 1 height; Expand takes the smaller and Shrink the larger. On
    // the 1080 × 2400 phone they are 1.5 and 1.875, so Expand gives 1.5. The Expand rows in
    // landscape carry match 0 yet expect the height's factor, which shows that match has no say
    // there.
    const ScaleCase cases[] = {
        {"the reference itself", 720, 1280, M::MatchWidthOrHeight, 0.5f, 1},
        {"twice as many pixels", 1440, 2560, M::MatchWidthOrHeight, 0.5f, 2},
        {"half", 360, 640, M::MatchWidthOrHeight, 0.5f, 0.5f},
        {"landscape, halfway on the log scale: (1280/720 × 720/1280)^0.5", 1280, 720, M::MatchWidthOrHeight,
         0.5f, 1},
        {"landscape by width", 1280, 720, M::MatchWidthOrHeight, 0, 1280.0f / 720},
        {"landscape by height", 1280, 720, M::MatchWidthOrHeight, 1, 720.0f / 1280},
        {"landscape, the whole reference fits: by height", 1280, 720, M::Expand, 0, 720.0f / 1280},
        {"a tall phone, the whole reference fits: by width", 1080, 2400, M::Expand, 0, 1080.0f / 720},
        {"landscape, the reference covers the screen", 1280, 720, M::Shrink, 0, 1280.0f / 720},
    };
    for (const ScaleCase& k : cases) {
        Screen::SetSize(k.width, k.height);
        c.screenMatch = k.mode;
        c.matchWidthOrHeight = k.match;
        EXPECT_NEAR(c.ScaleFactor(), k.scale, 1e-5f) << k.name;
    }

    // At half scale a widget's size and offset halve; a node put somewhere from outside stays there.
    Screen::SetSize(360, 640);
    // The last row of the table left the canvas on Shrink with match 0, so both are set again.
    c.screenMatch = M::MatchWidthOrHeight;
    c.matchWidthOrHeight = 0.5f;
    // Built by hand instead of with Make, which works out its offset in screen pixels, while
    // sizeDelta and the anchored position count canvas units.
    Image& marker = Node::Create("Marker", canvas).Add<Image>();
    marker.rect().sizeDelta = {40, 40};
    marker.rect().SetAnchoredPosition({100, 0});
    // The screen's centre is now (180, 320), and 100 canvas units to the right are 50 pixels.
    EXPECT_EQ(marker.rect().ScreenRect().Center(), Vec2(180 + 50, 320));
    EXPECT_EQ(marker.rect().ScreenRect().Size(), Vec2(20, 20));
    marker.node().SetPosition({50, 60, 3});
    EXPECT_EQ(marker.rect().ScreenRect().Center(), Vec2(50, 60));
    // Going back from pixels to canvas units divides by the scale of 0.5: (-130, -260) pixels are
    // (-260, -520) units.
    EXPECT_EQ(marker.rect().anchoredPosition(), Vec2(50 - 180, 60 - 320) * 2.0f);
    Joystick& stick = Node::Create("Stick", canvas).Add<Joystick>();
    stick.handleRange = 100;
    EXPECT_FLOAT_EQ(stick.PixelRange(), 50) << "the stick's travel scales too";
    // The size was set through a static call and not on the fixture, so it is put back here. The
    // checks above are EXPECTs, which carry on after a failure, so this line is still reached.
    Screen::Reset();
}

TEST_F(LayoutTest, AWorldCanvasLaysOutInItsOwnPlaneAndTakesNoPointer) {
    // A 200 × 100 world canvas on a node in the scene, with a label in its top-right corner.
    Node& point = Node::Create("Point");
    point.SetPosition({3, 4, 5});
    Node& labels = Node::Create("Labels", &point);
    labels.SetActive(false);  // as a scene file builds it: the fields are set before it wakes
    auto& world = labels.Add<Canvas>();
    world.worldSpace = true;
    labels.Add<Rect>().sizeDelta = {200, 100};
    labels.SetActive(true);
    Image& label = Node::Create("Label", &labels).Add<Image>();
    Rect& r = label.rect();
    r.anchorMin = r.anchorMax = r.pivot = {1, 1};
    r.sizeDelta = {40, 20};

    // The canvas's rect is given in its own plane with the origin at its middle, so the node's
    // place at (3, 4, 5) does not show up in it.
    EXPECT_EQ(labels.Get<Rect>()->ScreenRect().min, Vec2(-100, -50));
    EXPECT_EQ(labels.Get<Rect>()->ScreenRect().max, Vec2(100, 50));
    // The label's top-right corner sits on the canvas's, at (100, 50), and its 40 × 20 size
    // reaches back to (60, 30).
    EXPECT_EQ(r.ScreenRect().min, Vec2(60, 30));
    EXPECT_EQ(r.ScreenRect().max, Vec2(100, 50));
    EXPECT_EQ(label.node().Position(), Vec3(3, 4, 5)) << "the layout leaves the node in the scene";

    UiModule& ui = app.Get<UiModule>();
    EXPECT_EQ(ui.WorldCanvases(), std::vector<Canvas*>{&world});
    for (Widget* w : ui.DrawList()) EXPECT_NE(w, &label) << "not drawn over the screen";
    label.node().SetPosition({60, 30, 0});  // where it would be on the screen, if it were there
    // The point lies inside the label's rect as its own canvas measures it, (60, 30)..(100, 50),
    // and the fixture's screen canvas holds no widget that could answer instead.
    EXPECT_EQ(ui.RaycastAt({70, 40}), nullptr);
}

TEST_F(LayoutTest, CanvasGroupAlphaIsInheritedMultiplicatively) {
    Node& screen = Node::Create("HitScreen", canvas);
    auto& outer = screen.Add<CanvasGroup>();
    Node& inner = Node::Create("Flash", &screen);
    auto& innerGroup = inner.Add<CanvasGroup>();
    Image& image = Make<Image>("Image", {360, 640}, {10, 10}, &inner);
    // The image's own alpha of 0.5 is a factor in every row below, even where no group
    // contributes.
    image.color = {1, 0, 0, 0.5f};

    struct Case {
        const char* name;
        float outer, inner;
        bool innerIgnoresParents, outerEnabled;
        float alpha;
    };
    // With both groups at work the result is 0.5 * 0.5 * 0.4 = 0.1. In the third row the outer
    // alpha of 0 would hide the image, but the inner group cuts it off and leaves 0.5 * 0.4 = 0.2.
    // In the last row 3 counts as 1, so the image keeps its 0.5.
    const Case cases[] = {
        {"both groups", 0.5f, 0.4f, false, true, 0.5f * 0.5f * 0.4f},
        {"outer hides all", 0, 1, false, true, 0},
        {"inner ignores its parents", 0, 0.4f, true, true, 0.5f * 0.4f},
        {"disabled outer group", 0.5f, 0.4f, false, false, 0.5f * 0.4f},
        {"alpha above 1 is clamped", 3, 1, false, true, 0.5f},
    };
    // Each row writes all four settings, so no row depends on what the one before it left behind.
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

// One walk down the tree lays the widgets out for drawing as each widget's own walk up would, after
// every kind of change made between frames: a screen canvas at half scale, a scaled panel with a
// canvas group, and widgets in it and beside it.
struct DrawLayoutChange {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and work through these
    // three arguments.
    void (*change)(Node& panel, Image& inPanel, Image& beside);
};

// Every change is applied to a newly built tree, so the rows do not build on each other. The
// lambdas call the image they change w, whichever it is: the second argument is the one in the
// panel, the third the one beside it.
const DrawLayoutChange kDrawLayoutChanges[] = {
    {"nothing", [](Node&, Image&, Image&) {}},
    {"a widget moved from outside",
     [](Node&, Image& w, Image&) {
         w.node().SetPosition({50, 70, 0});
     }},
    {"its anchored position set",
     [](Node&, Image& w, Image&) {
         w.rect().SetAnchoredPosition({-30, 12});
     }},
    {"resized",
     [](Node&, Image& w, Image&) {
         w.rect().sizeDelta = {7, 90};
     }},
    {"the panel stretched", [](Node& panel, Image&, Image&) { panel.Get<Rect>()->Stretch(); }},
    {"the panel scaled",
     [](Node& panel, Image&, Image&) {
         panel.SetLocalScale({0.5f, 3, 1});
     }},
    {"re-parented into the panel", [](Node& panel, Image&, Image& w) { w.node().SetParent(&panel, false); }},
    {"re-parented out of it",
     [](Node& panel, Image& w, Image&) { w.node().SetParent(panel.Parent(), false); }},
    {"group alpha changed", [](Node& panel, Image&, Image&) { panel.Get<CanvasGroup>()->alpha = 0.25f; }},
    {"group disabled", [](Node& panel, Image&, Image&) { panel.Get<CanvasGroup>()->SetEnabled(false); }},
    {"widget disabled", [](Node&, Image& w, Image&) { w.SetEnabled(false); }},
    {"panel hidden", [](Node& panel, Image&, Image&) { panel.SetActive(false); }},
    {"colour changed",
     [](Node&, Image&, Image& w) {
         w.color = {0, 1, 0, 0.5f};
     }},
};

TEST_F(LayoutTest, TheDrawLayoutFollowsEveryChangeAsEachWidgetsOwnWalk) {
    canvas->Get<Canvas>()->referenceResolution = {1440, 2560};  // half scale on the 720 × 1280 screen
    UiModule& ui = app.Get<UiModule>();
    WidgetLayout drawn;  // kept from frame to frame, as the renderer keeps it
    for (const DrawLayoutChange& c : kDrawLayoutChanges) {
        SCOPED_TRACE(c.name);
        Node& scene = Node::Create("Case", canvas);
        Node& panel = Node::Create("Panel", &scene);
        Rect& panelRect = panel.Add<Rect>();
        panelRect.sizeDelta = {600, 800};
        panelRect.SetAnchoredPosition({40, -60});
        panel.SetLocalScale({1.5f, 1.5f, 1});
        panel.Add<CanvasGroup>().alpha = 0.5f;
        Image& inPanel = Make<Image>("InPanel", {380, 600}, {100, 40}, &panel);
        // With the upper anchor still at the middle, the widget now spans a quarter of the panel,
        // so its size follows the panel's: 300 + 100 by 400 + 40 units before scaling. Without
        // this, resizing the panel would leave its size alone.
        inPanel.rect().anchorMin = {0, 0};
        Image& beside = Make<Image>("Beside", {100, 1000}, {60, 60}, &scene);
        app.Frame(0.1f);
        ui.DrawList(drawn);
        ASSERT_EQ(drawn.Size(), 2u);
        // Reads every rect before the change, so that anything the layout keeps from this pass
        // would show as a mismatch after it.
        for (size_t i = 0; i < drawn.Size(); ++i) drawn.ScreenRect(i);

        c.change(panel, inPanel, beside);
        ui.DrawList(drawn);
        const std::vector<Widget*> list = ui.DrawList();
        // Compared with the fresh list and not with 2, since some changes disable a widget or hide
        // the panel.
        ASSERT_EQ(drawn.Size(), list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            SCOPED_TRACE(list[i]->node().Name());
            // Stops here if the order differs, as the comparisons below would then set two
            // different widgets against each other.
            ASSERT_EQ(&drawn.At(i), list[i]);
            const PixelRect r = drawn.ScreenRect(i), own = list[i]->rect().ScreenRect();
            EXPECT_EQ(r.min, own.min);
            EXPECT_EQ(r.max, own.max);
            EXPECT_EQ(drawn.DrawColor(i), list[i]->DrawColor());
            EXPECT_EQ(drawn.CanvasScale(i), list[i]->rect().CanvasScale());
        }
        // Removed at once, so the next case finds the canvas without this tree and its count of 2
        // holds.
        Node::DestroyImmediate(scene);
    }
}
