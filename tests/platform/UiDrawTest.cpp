/*
 * These tests draw widgets through the real renderer into a small framebuffer and judge them by
 * the colours of single pixels. The usual path is that Place hangs a widget under the fixture's
 * canvas, the test sets its fields, Render draws a frame and At reads it back, with y counted from
 * the bottom. Sample points lie a few pixels inside or outside an edge, so that rounding at the
 * edge does not matter. One test runs on both graphics APIs, the others on Core alone.
 */
#include <memory>

#include "GlFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::Vec2;

namespace {

// A canvas over the 160 × 120 framebuffer; widgets are placed by anchor (0..1 of the screen), pivot
// and pixel size.
struct UiDrawTest : GlFixture {
    engine::Node* canvas = nullptr;
    void SetUp() override {
        GlFixture::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be asked for here
        // before nodes are made.
        if (IsSkipped()) return;
        canvas = &engine::Node::Create("Canvas");
        canvas->Add<engine::Canvas>();
    }
    template <class W>
    W& Place(Vec2 anchor, Vec2 size) {
        // Anchors and pivot share one point, so that point of the widget is pinned to the same
        // point of the screen and sizeDelta is its full size. {1, 1} with {80, 30} fills the upper
        // right corner, x 80..160 and y 90..120; {0.5, 0.5} centres the widget.
        engine::Node& n = engine::Node::Create("Widget", canvas);
        auto& rect = n.Add<engine::Rect>();
        rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
        rect.sizeDelta = size;
        return n.Add<W>();
    }
    // Tells whether a pixel in x0..x1-1, y0..y1-1 is off the background by more than 0.05; the
    // upper bounds are left out, so neighbouring areas share no pixel.
    bool DiffersFromBackground(int x0, int y0, int x1, int y1) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!Near(At(x, y), kBackground, 0.05f)) return true;
        return false;
    }
};

// The first picture on both APIs: the GLES shaders are the phones'.
struct UiDrawOnBothApis : UiDrawTest {};

TEST_P(UiDrawOnBothApis, ImageInACornerAndALabelInTheOther) {
    Place<engine::Image>({0, 0}, {30, 20}).color = {0, 1, 0, 1};
    auto& label = Place<engine::Text>({1, 1}, {80, 30});
    label.text = "Skyblade";
    label.fontSize = 20;
    label.alignment = engine::TextAnchor::MiddleCenter;
    Render();

    EXPECT_TRUE(Near(At(2, 2), {0, 1, 0})) << "inside the image";
    EXPECT_TRUE(Near(At(28, 18), {0, 1, 0})) << "the image's far corner";
    EXPECT_TRUE(Near(At(32, 22), kBackground)) << "just past the image";
    EXPECT_TRUE(DiffersFromBackground(80, 90, 160, 120)) << "the label shows in its rect";
    // The area stops two pixels short of the label's left edge at x 80 and starts above the image,
    // which ends at y 20.
    EXPECT_FALSE(DiffersFromBackground(0, 60, 78, 120)) << "and nowhere left of it";
}

// The two lists hold points that must have the image's colour and points that must still show the
// background; either may be empty.
struct FillCase {
    const char* name;
    engine::Image::Type type;
    engine::Image::FillMethod method;
    float fill;
    std::vector<Vec2> filled, empty;  // pixels
};

TEST_P(UiDrawTest, FilledImagesShowTheirShare) {
    // A 100 × 100 image in the middle: x 30..130, y 10..110, centre (80, 60).
    using Type = engine::Image::Type;
    using Method = engine::Image::FillMethod;
    // The points sit close to the edge of the fill where it is straight: half of the width ends at
    // x 80, so 75 is filled and 85 is not. For the radial fill they stand for quarters: (100, 90)
    // is right of and above the centre, in the first quarter clockwise, and (60, 90) is in the
    // last, which stays empty at 0.75.
    const FillCase cases[] = {
        {"simple ignores the fill", Type::Simple, Method::Horizontal, 0.2f, {{35, 15}, {125, 105}}, {}},
        {"horizontal from the left",
         Type::Filled,
         Method::Horizontal,
         0.5f,
         {{35, 60}, {75, 100}},
         {{85, 60}, {125, 20}}},
        {"vertical from the bottom",
         Type::Filled,
         Method::Vertical,
         0.5f,
         {{80, 15}, {35, 55}},
         {{80, 65}, {125, 105}}},
        {"radial: a quarter clockwise from twelve",
         Type::Filled,
         Method::Radial360,
         0.25f,
         {{100, 90}, {125, 65}},
         {{60, 90}, {100, 30}, {60, 30}}},
        {"radial: three quarters",
         Type::Filled,
         Method::Radial360,
         0.75f,
         {{100, 90}, {100, 30}, {60, 30}},
         {{60, 90}}},
        {"fill above one is whole", Type::Filled, Method::Horizontal, 3, {{125, 60}}, {}},
        {"fill zero is nothing", Type::Filled, Method::Radial360, 0, {}, {{100, 90}, {60, 30}}},
    };
    for (const FillCase& c : cases) {
        auto& image = Place<engine::Image>({0.5f, 0.5f}, {100, 100});
        image.color = {1, 0, 1, 1};
        image.type = c.type;
        image.fillMethod = c.method;
        image.fillAmount = c.fill;
        Render();
        for (Vec2 p : c.filled)
            EXPECT_TRUE(Near(At(int(p.x), int(p.y)), {1, 0, 1})) << c.name << " at " << p.x << ", " << p.y;
        for (Vec2 p : c.empty)
            EXPECT_TRUE(Near(At(int(p.x), int(p.y)), kBackground)) << c.name << " at " << p.x << ", " << p.y;
        // The next image takes the same place, so this one has to be gone at once, or its colour
        // would show at the points meant to be empty.
        engine::Node::DestroyImmediate(image.node());
    }
}

TEST_P(UiDrawTest, SliderIsADimBarFilledToItsValue) {
    auto& slider = Place<engine::Slider>({0.5f, 0.5f}, {100, 20});
    slider.color = {1, 1, 1, 1};
    slider.maxValue = 4;
    // The full part ends at 30 + 100 × 1 / 4 = 55, so x 40 lies in it and x 100 beyond it.
    slider.SetValue(1);  // a quarter: x 30..55 full, 55..130 dim
    Render();
    EXPECT_TRUE(Near(At(40, 60), {1, 1, 1}));
    // The rest of the bar is expected at 0.35 of the slider's white.
    EXPECT_TRUE(Near(At(100, 60), {0.35f, 0.35f, 0.35f}));
    // The bar is 20 pixels tall, y 50..70, so 75 is clear of it.
    EXPECT_TRUE(Near(At(100, 75), kBackground)) << "above the bar";
}

TEST_P(UiDrawTest, JoystickDrawsOnlyWhilePressed) {
    auto& stick = Place<engine::Joystick>({0.5f, 0.5f}, {160, 120});
    stick.handleRange = 40;
    stick.color = {1, 1, 1, 1};
    Render();
    EXPECT_FALSE(DiffersFromBackground(0, 0, kWidth, kHeight)) << "untouched";

    // Pressed at the middle and dragged far right: the handle sits a full range right of the centre.
    stick.OnPointerDown({{80, 60}, {80, 60}});
    // The second point stays where the press began while the first one moves. The drag is 70
    // pixels long but the handle stops at the range of 40, so its centre is at x 120.
    stick.OnDrag({{150, 60}, {80, 60}});
    Render();
    // The ring is read 30 pixels above the centre, inside the range of 40, and the outside 50
    // above it. The handle is read at x 110, which the ring covers too, so the colour there has to
    // be two blends deep.
    const Color ring = At(80, 90), handle = At(110, 60), outside = At(80, 110);
    EXPECT_TRUE(Near(ring, Lerp(kBackground, Color::White(), 0.3f), 0.03f)) << "the ring";
    // White at 0.3 over the background, then white at 0.8 over that result; the other order of
    // drawing would give another colour.
    EXPECT_TRUE(Near(handle, Lerp(Lerp(kBackground, Color::White(), 0.3f), Color::White(), 0.8f), 0.03f))
        << "the handle over the ring";
    EXPECT_TRUE(Near(outside, kBackground)) << "beyond the range";
}

struct SpriteCase {
    const char* name;
    const char* sprite;
    // False for the disc: the corner sample is 36 pixels off the centre both ways, about 51 in
    // all, while the disc's radius is 40.
    bool cornerShows;  // the rect's corner, outside a round sprite
    const char* logged;
};

TEST_P(UiDrawTest, SpritesGiveImagesTheirShape) {
    const SpriteCase cases[] = {
        {"a disc shows inside its rect only", "Circle", false, nullptr},
        {"an unknown sprite draws the plain rect, said once", "NoSuchSprite", true, "not found"},
        {"a path is no sprite name", "../secret", true, "not a plain name"},
    };
    for (const SpriteCase& c : cases) {
        // A new capture for each case, so that the count of lines below does not include those of
        // the case before.
        engine::LogCapture log;
        auto& image = Place<engine::Image>({0.5f, 0.5f}, {80, 80});  // x 40..120, y 20..100
        image.color = {1, 0, 0, 1};
        image.sprite = c.sprite;
        Render();
        // The second frame is there for the log: a sprite that cannot be used is asked for again,
        // but may be reported only once.
        Render();
        EXPECT_TRUE(Near(At(80, 60), {1, 0, 0})) << c.name << ": the middle";
        EXPECT_EQ(Near(At(44, 24), {1, 0, 0}), c.cornerShows) << c.name << ": the corner";
        if (c.logged) {
            ASSERT_EQ(log.Lines().size(), 1u) << c.name;
            EXPECT_NE(log.Lines()[0].find(c.logged), std::string::npos) << log.Lines()[0];
        }
        engine::Node::DestroyImmediate(image.node());
    }
}

TEST_P(UiDrawTest, ATurnedWidgetIsDrawnTurnedAboutItsPivot) {
    // A 100 × 10 bar in the middle, turned a quarter about the screen's axis: it stands upright.
    auto& bar = Place<engine::Image>({0.5f, 0.5f}, {100, 10});
    bar.color = {1, 1, 0, 1};
    // After the quarter turn the bar covers about x 75..85 and y 10..110.
    bar.node().SetRotation(glm::angleAxis(glm::radians(90.0f), engine::Vec3(0, 0, 1)));
    Render();
    EXPECT_TRUE(Near(At(80, 60 + 40), {1, 1, 0})) << "above the middle";
    EXPECT_TRUE(Near(At(80, 60 - 40), {1, 1, 0})) << "below it";
    EXPECT_TRUE(Near(At(80 + 40, 60), kBackground)) << "where it lay before it turned";
}

TEST_P(UiDrawTest, AWorldCanvasIsDrawnInTheSceneWhereItsNodeStands) {
    // One unit right of the view's middle at the camera's depth of 3: 120 / (2 × 3 × tan 30°) ≈ 34.6
    // pixels right. A 40 × 40 image at 100 pixels a unit is 0.4 units, about 14 pixels, wide.
    engine::Node& labels = engine::Node::Create("Labels");
    // The node sleeps while the canvas is added and set up, so the canvas is already a world
    // canvas when it first becomes active. The marker below is built the same way.
    labels.SetActive(false);
    labels.SetPosition({1, 0, 0});
    auto& world = labels.Add<engine::Canvas>();
    world.worldSpace = true;
    labels.SetActive(true);
    engine::Node& n = engine::Node::Create("Marker", &labels);
    n.SetActive(false);
    auto& rect = n.Add<engine::Rect>();
    rect.sizeDelta = {40, 40};
    auto& marker = n.Add<engine::Image>();
    marker.color = {0, 1, 1, 1};
    n.SetActive(true);
    Render();
    EXPECT_TRUE(Near(At(80 + 35, 60), {0, 1, 1})) << "where the node stands";
    // The marker reaches about 7 pixels to each side of its middle, so 10 is past its edge.
    EXPECT_TRUE(Near(At(80 + 35 + 10, 60), kBackground)) << "past its 0.4 units";
    EXPECT_TRUE(Near(At(80, 60), kBackground)) << "not over the screen";

    // On the face of a box it stands in, it still shows whole.
    engine::Node& block = engine::Node::Create("Block");
    // The box is one unit deep, so with its centre at z 0.5 it spans z 0..1 and its front face has
    // the same depth as the marker.
    block.SetPosition({1, 0, 0.5f});  // its front face is the canvas's plane
    auto& face = block.Add<engine::MeshRenderer>();
    face.mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box(engine::Vec3(1)));
    face.SetSharedMaterial(std::make_shared<engine::Material>("Unlit", Color{0, 0, 1, 1}));
    Render();
    // Nine points, because a tie in depth can go either way from pixel to pixel; the marker must
    // win at each of them.
    for (int dx : {-4, 0, 4})
        for (int dy : {-4, 0, 4})
            EXPECT_TRUE(Near(At(80 + 35 + dx, 60 + dy), {0, 1, 1})) << "on the face " << dx << ", " << dy;
    // The block goes before the wall comes, so that the last picture is about the wall and the
    // canvas alone.
    engine::Node::DestroyImmediate(block);

    // A box between the camera and the canvas hides it.
    engine::Node& wall = engine::Node::Create("Wall");
    // The camera is at z -3 and the marker at (1, 0, 0), so the midpoint between them is (0.5, 0,
    // -1.5).
    wall.SetPosition({0.5f, 0, -1.5f});  // halfway along the line of sight
    auto& r = wall.Add<engine::MeshRenderer>();
    r.mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box(engine::Vec3(0.3f)));
    r.SetSharedMaterial(std::make_shared<engine::Material>("Unlit", Color{1, 0, 0, 1}));
    Render();
    EXPECT_TRUE(Near(At(80 + 35, 60), {1, 0, 0})) << "behind the box";
}

TEST_P(UiDrawTest, TextsCastAShadowDownAndRight) {
    // A tall white "l": along a row through its middle the shadow is the only thing darker than the
    // background, and it lies right of the letter.
    auto& label = Place<engine::Text>({0.5f, 0.5f}, {100, 100});
    label.text = "l";
    label.fontSize = 80;
    label.alignment = engine::TextAnchor::MiddleCenter;
    // Scans the middle row from left to right and keeps the last white pixel and the first dark
    // one, so a shadow on the left of the letter would be found first and fail. Soft edges between
    // white and the background are never darker than the background. Without a dark pixel dark
    // stays -1, and the answer is false for a letter in mid-screen.
    auto darkerRightOfWhite = [&] {
        int lastWhite = -1, dark = -1;
        for (int x = 0; x < kWidth; ++x) {
            const Color c = At(x, kHeight / 2);
            if (c.r > 0.9f) lastWhite = x;
            if (c.r < kBackground.r - 0.03f && c.b < kBackground.b - 0.03f && dark < 0) dark = x;
        }
        return lastWhite >= 0 && dark > lastWhite - 2;
    };
    Render();
    EXPECT_TRUE(darkerRightOfWhite());
    label.shadowColor = Color::Clear();
    Render();
    EXPECT_FALSE(darkerRightOfWhite()) << "a clear shadow draws none";
}

TEST_P(UiDrawTest, ImagesSharingASpriteShareADrawCall) {
    for (float x : {0.2f, 0.5f, 0.8f}) {
        auto& image = Place<engine::Image>({x, 0.5f}, {20, 20});
        image.sprite = "Ring";
    }
    Place<engine::Image>({0.5f, 0.9f}, {20, 20});  // plain, after them
    Render();
    // One call for the three rings and one for the plain image; a call for each image would make
    // four.
    EXPECT_EQ(renderer->LastFrame().drawCalls, 2);
}

INSTANTIATE_TEST_SUITE_P(Apis, UiDrawOnBothApis, ::testing::Values(Api::Core, Api::Gles), ApiName);
// Tests belong to the suite they name, so those written for UiDrawTest are not repeated by the
// suite derived from it.
INSTANTIATE_TEST_SUITE_P(Apis, UiDrawTest, ::testing::Values(Api::Core), ApiName);

}  // namespace
