/*
 * Renders widgets on a small canvas and reads pixels back, to check where images, labels, sliders
 * and the joystick draw and in what colour. A test places its widgets through Place, calls Render
 * and then compares At with an expected colour or the background; pixel y counts upward from the
 * bottom. The joystick's colours are worked out from its blending, so a change of opacity there
 * means new numbers here.
 */
#include "GlFixture.h"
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
        // A skip in the base SetUp ends only that function, so without this return the nodes would
        // be created all the same.
        if (IsSkipped()) return;
        canvas = &engine::Node::Create("Canvas");
        canvas->Add<engine::Canvas>();
    }
    template <class W>
    W& Place(Vec2 anchor, Vec2 size) {
        engine::Node& n = engine::Node::Create("Widget", canvas);
        auto& rect = n.Add<engine::Rect>();
        // One point serves as both anchors and the pivot, which fixes the size in pixels and keeps
        // the widget inside the screen edge it is anchored to: {1, 1} with {80, 30} covers x
        // 80..160, y 90..120.
        rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
        rect.sizeDelta = size;
        return n.Add<W>();
    }
    // The upper bounds are left out of the scan. Searching an area suits text, whose exact glyph
    // pixels are not known.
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
    EXPECT_FALSE(DiffersFromBackground(0, 60, 78, 120)) << "and nowhere left of it";
}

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
    // The probes sit close to the edge of the fill: half of 30..130 ends at x 80, so 75 is filled
    // and 85 is not. For the radial quarter, (125, 65) lies 45 right of and 5 above the centre,
    // about 84 degrees clockwise from twelve and so just inside 90.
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
        // Removed at once, since an image still on the canvas would draw into the next case and
        // colour pixels expected to be empty.
        engine::Node::DestroyImmediate(image.node());
    }
}

TEST_P(UiDrawTest, SliderIsADimBarFilledToItsValue) {
    auto& slider = Place<engine::Slider>({0.5f, 0.5f}, {100, 20});
    slider.color = {1, 1, 1, 1};
    slider.maxValue = 4;
    slider.SetValue(1);  // a quarter: x 30..55 full, 55..130 dim
    Render();
    EXPECT_TRUE(Near(At(40, 60), {1, 1, 1}));
    EXPECT_TRUE(Near(At(100, 60), {0.35f, 0.35f, 0.35f}));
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
    stick.OnDrag({{150, 60}, {80, 60}});
    Render();
    // Dragging 70 pixels right is cut to the range of 40, so the handle is centred on (120, 60)
    // and (110, 60) lies on it. The ring probe is 30 from the centre, inside the range, and the
    // outer one 50. The ring is blended first at 0.3 and the handle over it at 0.8, hence the
    // nested Lerp.
    const Color ring = At(80, 90), handle = At(110, 60), outside = At(80, 110);
    EXPECT_TRUE(Near(ring, Lerp(kBackground, Color::White(), 0.3f), 0.03f)) << "the ring";
    EXPECT_TRUE(Near(handle, Lerp(Lerp(kBackground, Color::White(), 0.3f), Color::White(), 0.8f), 0.03f))
        << "the handle over the ring";
    EXPECT_TRUE(Near(outside, kBackground)) << "beyond the range";
}

// The TEST_P bodies run only for the values listed here. Deriving an empty struct gives the first
// picture a suite of its own, so it alone repeats on GLES.
INSTANTIATE_TEST_SUITE_P(Apis, UiDrawOnBothApis, ::testing::Values(Api::Core, Api::Gles), ApiName);
INSTANTIATE_TEST_SUITE_P(Apis, UiDrawTest, ::testing::Values(Api::Core), ApiName);

}  // namespace
