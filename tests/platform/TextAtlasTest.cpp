/*
 * These tests check how text becomes glyph boxes: UTF-8 decoding, line breaking, alignment in a
 * rect, scaling, and the choice of baked height. The fixture bakes the default font afresh for
 * each of its tests, and most of them reduce the quads of a layout to one bounding box and compare
 * that with the rect. Heights grow upward, so the first line of a text has the greatest y and
 * later lines step down from it. The font file itself is also read through stb_truetype, to
 * compare its glyphs with those the atlas claims to have.
 */
#include <gtest/gtest.h>

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/TextAtlas.h"

using engine::PixelRect;
using engine::TextAnchor;
using engine::Vec2;

namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

TEST(DecodeUtf8, ValidAndMalformedSequences) {
    // Two of the inputs are split into adjacent literals because a hex escape takes in every hex
    // digit that follows: "\x80b" would be read as one escape, not as byte 80 and the letter b.
    // Malformed input gives one U+FFFD per rejected byte, and decoding resumes at the next byte,
    // so C3 followed by A keeps the A.
    const Utf8Case cases[] = {
        {"ascii", "Go!", U"Go!"},
        {"two bytes", "caf\xC3\xA9", U"caf\u00E9"},
        {"three bytes", "5\xE2\x82\xAC", U"5\u20AC"},
        {"four bytes", "\xF0\x9F\x99\x82", U"\U0001F642"},
        {"lone continuation byte",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"truncated at the end: one per byte", "a\xE2\x82", U"a\uFFFD\uFFFD"},
        {"lead byte then ascii",
         "\xC3"
         "A",
         U"\uFFFDA"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past the last code point", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Utf8Case& c : cases) EXPECT_EQ(render::DecodeUtf8(c.bytes), c.expected) << c.name;
}

// The shipped UI font baked at 20 px, laid out in a 200 × 100 rect at (10, 20).
struct TextAtlasTest : ::testing::Test {
    static constexpr int kSize = 20;
    // The braces hold the min and max corners, not a position and a size: 210 - 10 = 200 wide and
    // 120 - 20 = 100 tall.
    const PixelRect rect{{10, 20}, {210, 120}};
    std::unique_ptr<render::TextAtlas> atlas;
    void SetUp() override {
        std::string error;
        atlas = render::TextAtlas::Bake(render::TextAtlas::DefaultFont(), kSize, error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // atlas without checking it for null.
        ASSERT_TRUE(atlas) << error;  // the font ships with the data
    }
    // Returns the smallest box around the quads. It starts inside out, min at 1e9 and max at -1e9,
    // so the first quad replaces both corners; an empty list would give back that inside-out box.
    static PixelRect BoxOf(const std::vector<render::GlyphQuad>& quads) {
        PixelRect box{Vec2(1e9f), Vec2(-1e9f)};
        for (const auto& q : quads) {
            box.min = glm::min(box.min, q.min);
            box.max = glm::max(box.max, q.max);
        }
        return box;
    }
};

struct AlignCase {
    TextAnchor anchor;
    int column, row;  // 0 left / upper, 1 centre, 2 right / lower
};

TEST_F(TextAtlasTest, AlignmentPlacesTheLineInItsRect) {
    const AlignCase cases[] = {
        {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::LowerCenter, 1, 2},  {TextAnchor::LowerRight, 2, 2},
    };
    for (const AlignCase& c : cases) {
        const PixelRect box = BoxOf(atlas->Layout("Hello", rect, c.anchor));
        const int name = static_cast<int>(c.anchor);
        // "Hello" has no descender, so its box runs from the baseline to the top of the tall
        // letters: about 0.73 × 20 = 14.6 pixels.
        EXPECT_NEAR(box.Size().y, 0.73f * kSize, 3) << name << ": cap height of DejaVu";
        if (c.column == 0) {
            EXPECT_NEAR(box.min.x, rect.min.x, 3) << name;
        }
        if (c.column == 1) {
            EXPECT_NEAR(box.Center().x, rect.Center().x, 2) << name;
        }
        if (c.column == 2) {
            EXPECT_NEAR(box.max.x, rect.max.x, 3) << name;
        }
        // The line's ascent reaches the top and its descent the bottom; capitals start below the ascent.
        if (c.row == 0) {
            // At 20 px the band is 0.35 × 20 = 7 pixels: the top of the letters must lie between y
            // 113 and 120, without touching either.
            EXPECT_TRUE(box.max.y < rect.max.y && box.max.y > rect.max.y - 0.35f * kSize) << name;
        }
        if (c.row == 1) {
            // The looser 4 pixels allow for centring the whole line, descent included, while the
            // letters measured here have nothing below the baseline.
            EXPECT_NEAR(box.Center().y, rect.Center().y, 0.2f * kSize) << name;
        }
        if (c.row == 2) {
            // The descent keeps the baseline off the rect's lower edge, so the box must start
            // between y 20 and 27.
            EXPECT_TRUE(box.min.y > rect.min.y && box.min.y < rect.min.y + 0.35f * kSize) << name;
        }
    }
}

TEST_F(TextAtlasTest, LinesStepDownByTheLineHeight) {
    const auto one = atlas->Layout("A", rect, TextAnchor::UpperLeft);
    const auto two = atlas->Layout("A\nA", rect, TextAnchor::UpperLeft);
    ASSERT_EQ(one.size(), 1u);
    // The line break itself makes no quad, so the second quad is the second A.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_FLOAT_EQ(two[0].max.y, one[0].max.y);
    EXPECT_NEAR(two[0].max.y - two[1].max.y, atlas->LineHeight(), 1e-3f);
    EXPECT_NEAR(atlas->LineHeight(), kSize, 0.5f)
        << "the font size is the line's height (DejaVu has no line gap)";
}

TEST_F(TextAtlasTest, AGlyphTheAtlasLacksDrawsAsTheReplacementCharacter) {
    EXPECT_FALSE(atlas->HasGlyph(U'\u4E2D'));
    const auto missing = atlas->Layout("\xE4\xB8\xAD", rect, TextAnchor::UpperLeft);  // U+4E2D
    const auto replacement = atlas->Layout("\xEF\xBF\xBD", rect, TextAnchor::UpperLeft);
    ASSERT_EQ(missing.size(), 1u);
    ASSERT_EQ(replacement.size(), 1u);
    // The same corner in the texture and the same place on the screen: the unknown character takes
    // over both the picture and the metrics of U+FFFD.
    EXPECT_EQ(missing[0].uvMin, replacement[0].uvMin);
    EXPECT_EQ(missing[0].max, replacement[0].max);
    EXPECT_TRUE(atlas->Layout(" ", rect, TextAnchor::UpperLeft).empty()) << "a space has no quad";
}

struct WrapCase {
    const char* name;
    const char* text;
    float widthInMs;  // the wrap width in widths of "M"
    std::vector<std::u32string> lines;
};

TEST_F(TextAtlasTest, WrappingBreaksAtTheLastSpaceThatFits) {
    // Widths are counted in Ms so that the cases hold whatever the font's advance is. With room
    // for 2.5 of them, two letters fit and a third does not, so five break into 2, 2 and 1.
    const float m = atlas->LineWidth(U"M");
    const WrapCase cases[] = {
        {"fits on one line", "MM MM", 6, {U"MM MM"}},
        {"breaks before the word that does not fit", "MM MM MM", 6, {U"MM MM", U"MM"}},
        {"the spaces at a break go", "MM    MM", 3, {U"MM", U"MM"}},
        {"a word wider than the line breaks between letters", "MMMMM", 2.5f, {U"MM", U"MM", U"M"}},
        {"line breaks of the text stay", "M\nM M", 10, {U"M", U"M M"}},
        {"an empty text is one empty line", "", 5, {U""}},
    };
    // The extra 0.01 pixel keeps float rounding from deciding about a line exactly as wide as the
    // limit.
    for (const WrapCase& c : cases)
        EXPECT_EQ(atlas->Lines(c.text, c.widthInMs * m + 0.01f), c.lines) << c.name;
    // A width of zero means no limit; it must not be taken as a line too narrow for any letter.
    EXPECT_EQ(atlas->Lines("MM MM MM", 0), std::vector<std::u32string>{U"MM MM MM"}) << "no width: no wrap";
}

TEST_F(TextAtlasTest, AWrappedLabelStaysInsideItsRect) {
    const PixelRect narrow{{10, 20}, {90, 120}};  // 80 pixels wide
    const char* text = "dot: 0.95 dot2: 0.31";
    const PixelRect over = BoxOf(atlas->Layout(text, narrow, TextAnchor::UpperLeft));
    const PixelRect wrapped = BoxOf(atlas->Layout(text, narrow, TextAnchor::UpperLeft, true));
    EXPECT_GT(over.max.x, narrow.max.x) << "unwrapped it runs over";
    EXPECT_LE(wrapped.max.x, narrow.max.x + 1);
    // With y upward, further lines push the bottom of the box down; half a line height is enough
    // to tell a second line from rounding.
    EXPECT_LT(wrapped.min.y, over.min.y - atlas->LineHeight() * 0.5f) << "on more lines";
}

TEST_F(TextAtlasTest, AScaledLayoutMatchesOneBakedAtThatSize) {
    // The 20 px text drawn from an atlas baked twice as tall, scaled by a half: the same boxes.
    std::string error;
    const auto tall = render::TextAtlas::Bake(render::TextAtlas::DefaultFont(), 2 * kSize, error);
    ASSERT_TRUE(tall) << error;
    // These three anchors take in each column and each row once.
    for (TextAnchor anchor : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
        SCOPED_TRACE(static_cast<int>(anchor));
        // The second line and the descender of y make the scale count for the line step and the
        // descent as well as for the widths.
        const char* text = "combo X12\nWy";
        const PixelRect direct = BoxOf(atlas->Layout(text, rect, anchor));
        // The rect stays in screen pixels; the 0.5 applies to the glyphs and their spacing. The
        // pixel of slack below is there because two bakes need not round glyph edges alike.
        const PixelRect scaled = BoxOf(tall->Layout(text, rect, anchor, false, 0.5f));
        EXPECT_NEAR(scaled.min.x, direct.min.x, 1);
        EXPECT_NEAR(scaled.max.x, direct.max.x, 1);
        EXPECT_NEAR(scaled.min.y, direct.min.y, 1);
        EXPECT_NEAR(scaled.max.y, direct.max.y, 1);
    }
    // Wrapping measures the scaled text: it breaks into as many lines as the text baked at its size.
    const PixelRect narrow{{10, 20}, {90, 120}};
    // If wrapping measured the 40 px glyphs unscaled, the label would break more often and its box
    // would reach lower than the direct one.
    const char* label = "dot: 0.95 dot2: 0.31";
    EXPECT_NEAR(BoxOf(tall->Layout(label, narrow, TextAnchor::UpperLeft, true, 0.5f)).min.y,
                BoxOf(atlas->Layout(label, narrow, TextAnchor::UpperLeft, true)).min.y, 1);
}

TEST(TextAtlasBake, LargeTextSharesAFewBakedHeights) {
    EXPECT_EQ(render::TextAtlas::BakedHeight(20), 20) << "small text is baked at its size";
    EXPECT_EQ(render::TextAtlas::BakedHeight(64), 64);
    EXPECT_EQ(render::TextAtlas::BakedHeight(1), 4);
    std::set<int> baked;
    // The set keeps one copy of each result, so it shows that thousands of heights come down to
    // four bakes, the largest being 256.
    for (int height = 65; height <= 9000; ++height) baked.insert(render::TextAtlas::BakedHeight(height));
    EXPECT_EQ(baked, (std::set<int>{96, 128, 192, 256}));
    std::string error;
    const auto atlas = render::TextAtlas::Bake(render::TextAtlas::DefaultFont(), 8436, error);
    ASSERT_TRUE(atlas) << error;
    // PixelHeight tells the baked height, not the one asked for, so drawing at 8436 px needs a
    // scale of 8436 / 256, about 33.
    EXPECT_EQ(atlas->PixelHeight(), 256);
}

// The shipped font is a cut-down copy: every code point the atlas bakes must have kept its own glyph,
// not the font's empty box.
TEST_F(TextAtlasTest, TheShippedFontHasAGlyphForEveryCodePointTheAtlasBakes) {
    std::ifstream in(render::TextAtlas::DefaultFont(), std::ios::binary);
    const std::vector<unsigned char> ttf{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    // The font info points into the bytes it was given and copies none of them, so ttf has to live
    // as long as font is used.
    stbtt_fontinfo font;
    ASSERT_TRUE(stbtt_InitFont(&font, ttf.data(), 0));
    int baked = 0;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (!atlas->HasGlyph(c)) continue;
        ++baked;
        // Glyph index 0 is what stb_truetype returns for a code point the font does not map.
        EXPECT_NE(stbtt_FindGlyphIndex(&font, static_cast<int>(c)), 0)
            << "U+" << std::hex << static_cast<uint32_t>(c);
    }
    // Without this count the loop would also pass for an atlas that claims no glyphs.
    EXPECT_GT(baked, 200);
}

TEST(TextAtlasBake, AMissingFontIsAnErrorNamingIt) {
    std::string error;
    // The error text must hold the path, so that whoever reads it knows which file to look for.
    EXPECT_EQ(render::TextAtlas::Bake("/nonexistent/font.ttf", 20, error), nullptr);
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
}

}  // namespace
