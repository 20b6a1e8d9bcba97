/*
 * These tests run the UI painter without a GPU and look at the vertices it produces. Each paint
 * collects the canvas's widgets into a new layout list and hands it to the painter, which asks the
 * textures object for an atlas of the height it wants. That object bakes real fonts and remembers
 * the heights, so the tests can check both where the glyphs land and how many fonts were needed.
 * EndFrame closes a frame and drops the text layouts that were not drawn in it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLayout.h"
#include "platform/TextAtlas.h"
#include "platform/UiPainter.h"

namespace {

// Fonts baked on demand, as the renderer bakes them, with the heights asked for written down.
class BakingTextures final : public render::UiTextures {
  public:
    const render::TextAtlas* Atlas(int pixelHeight, unsigned& texture) override {
        texture = 1;
        // try_emplace adds an empty slot only for a height not asked for before, so each height is
        // baked once. A failed bake leaves null in its slot; that null is returned and the bake is
        // not tried again.
        auto [it, added] = atlases.try_emplace(pixelHeight);
        if (added) {
            std::string error;
            it->second = render::TextAtlas::Bake(render::TextAtlas::DefaultFont(), pixelHeight, error);
        }
        return it->second.get();
    }
    unsigned Sprite(const std::string&) override { return 0; }
    // The atlases stay here for the whole test, so the pointers handed out by Atlas remain valid,
    // and the keys are the record of heights.
    std::map<int, std::unique_ptr<render::TextAtlas>> atlases;
};

// A counter in the middle of a portrait phone screen, 400 canvas pixels wide, like the game's.
struct UiPainterTest : ::testing::Test {
    // Members are destroyed in reverse order: the painter goes first, then the atlases it drew
    // from, and the app last.
    engine::App app;
    BakingTextures textures;
    render::UiPainter painter;
    engine::Canvas* canvas = nullptr;
    engine::Text* counter = nullptr;

    void SetUp() override {
        std::string error;
        // This atlas is thrown away at once; it only finds out whether the font can be baked, so
        // that the tests are skipped instead of failing.
        if (!render::TextAtlas::Bake(render::TextAtlas::DefaultFont(), 20, error))
            GTEST_SKIP() << "font missing: " << error;
        engine::Screen::SetSize(720, 1280);
        engine::Node& canvasNode = engine::Node::Create("Canvas");
        canvas = &canvasNode.Add<engine::Canvas>();
        engine::Node& node = engine::Node::Create("Combo", &canvasNode);
        auto& rect = node.Add<engine::Rect>();
        rect.anchorMin = rect.anchorMax = {0.5f, 0.65f};
        rect.sizeDelta = {400, 90};
        counter = &node.Add<engine::Text>();
        counter->alignment = engine::TextAnchor::MiddleCenter;
        counter->text = "combo X12";
    }
    // The canvas as the renderer paints it, by `p`.
    std::vector<engine::Vec2> Paint(render::UiPainter& p) {
        // The list is built anew on each call, so a change to the label since the last paint is
        // seen. Only positions are returned; colours and texture coordinates are not compared.
        engine::WidgetLayout widgets;
        widgets.Add(*canvas);
        p.Paint(widgets, textures);
        std::vector<engine::Vec2> corners;
        for (const render::UiVertex& v : p.Vertices()) corners.push_back(v.position);
        return corners;
    }
    std::vector<engine::Vec2> Paint() { return Paint(painter); }
};

TEST_F(UiPainterTest, ALabelThatFitsOneLineNeverBreaksNorLeavesTheScreen) {
    counter->fitOneLine = true;
    for (int fontSize : {56, 140, 400, 8436}) {
        SCOPED_TRACE(fontSize);
        counter->fontSize = fontSize;
        Paint();
        // With no vertices the limits below would keep their starting values and the checks would
        // pass for an empty picture.
        ASSERT_FALSE(painter.Vertices().empty());
        float left = 1e9f, right = -1e9f, lowestTop = 1e9f, highestBottom = -1e9f;
        for (const render::UiVertex& v : painter.Vertices()) {
            left = std::min(left, v.position.x);
            right = std::max(right, v.position.x);
        }
        // One line: every glyph's box overlaps every other's in height (a second line would lie
        // wholly below the first).
        for (size_t i = 0; i + 6 <= painter.Vertices().size(); i += 6) {
            const auto [low, high] =
                std::minmax({painter.Vertices()[i].position.y, painter.Vertices()[i + 2].position.y});
            lowestTop = std::min(lowestTop, high);
            highestBottom = std::max(highestBottom, low);
        }
        // Boxes 10..30 and 12..25 give 12 < 25 and share a height; one more at -10..5 would bring
        // the lowest top down to 5, and 12 < 5 fails.
        EXPECT_LT(highestBottom, lowestTop) << "all on one line";
        EXPECT_GE(left, 0);
        EXPECT_LE(right, engine::Screen::Width());
    }
}

TEST_F(UiPainterTest, AGrowingLabelIsDrawnFromAFewFonts) {
    counter->fitOneLine = true;
    // 95 sizes, from 56 to 996.
    for (int fontSize = 56; fontSize <= 1000; fontSize += 10) {
        counter->fontSize = fontSize;
        Paint();
    }
    std::set<int> heights;
    for (const auto& [height, atlas] : textures.atlases) heights.insert(height);
    EXPECT_LE(heights.size(), 5u) << "one font per baked height, not one per size";
}

struct LabelChange {
    const char* name;
    void (*change)(engine::Text&);
};

// The changes add up, since they are made to the same label one after another: the realigned label
// still has the new words, the new place and the wrapping. Their order is therefore part of the
// test.
const LabelChange kLabelChanges[] = {
    {"nothing", [](engine::Text&) {}},
    {"new words", [](engine::Text& t) { t.text = "combo X13"; }},
    {"moved",
     [](engine::Text& t) {
         t.rect().SetAnchoredPosition({30, -12});
     }},
    {"resized, wrapping",
     [](engine::Text& t) {
         t.rect().sizeDelta = {90, 300};
         t.wrap = true;
     }},
    {"realigned", [](engine::Text& t) { t.alignment = engine::TextAnchor::LowerRight; }},
    {"another font size", [](engine::Text& t) { t.fontSize = 31; }},
    {"shrunk to one line",
     [](engine::Text& t) {
         t.fontSize = 900;
         t.fitOneLine = true;
     }},
};

// Texts are laid out once and kept while they are drawn: each frame's glyphs are those a painter that
// never saw the label before lays out, and a layout not drawn in a frame is let go.
TEST_F(UiPainterTest, AKeptLayoutDrawsAsAFreshOne) {
    for (const LabelChange& c : kLabelChanges) {
        SCOPED_TRACE(c.name);
        Paint();
        // The first paint and this call leave a layout from before the change, which the next
        // paint may reuse only if it still fits the label.
        painter.EndFrame();
        c.change(*counter);
        const std::vector<engine::Vec2> kept = Paint();
        painter.EndFrame();
        render::UiPainter fresh;
        const std::vector<engine::Vec2> made = Paint(fresh);
        // Two empty results would be equal too, so the comparison needs glyphs to mean something.
        ASSERT_FALSE(made.empty());
        // Compared exactly, with no tolerance: a kept layout must give the very same floats.
        EXPECT_EQ(kept, made);
        EXPECT_EQ(painter.KeptLayouts(), 1u) << "only the layout drawn in the last frame";
    }
    painter.EndFrame();
    EXPECT_EQ(painter.KeptLayouts(), 0u) << "a frame without the label lets it go";
}

}  // namespace
