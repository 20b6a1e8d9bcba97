/*
 * Bakes a font into a coverage atlas and turns UTF-8 text into positioned glyph quads. Bake does
 * the costly work once: it reads the file, packs the glyphs and stores their metrics in Font,
 * which the measuring and layout methods then only read. Layout has Lines decode the text, swap in
 * U+FFFD for missing glyphs and wrap, then measures each line with LineWidth to align it.
 * Measuring happens in atlas pixels, and Layout applies the scale afterwards.
 */
#include "platform/TextAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

// stb_rect_pack must come before stb_truetype, or the packer's types are missing.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/data/DataDirectory.h"

namespace render {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// ASCII, Latin-1 and the symbols a game's labels use; U+FFFD last.
std::vector<int> AtlasCodePoints() {
    // U+FFFD has to be in this list: LineWidth and Lines fall back to it, and its index is used
    // without a check.
    std::vector<int> out;
    for (int c = 32; c < 127; ++c) out.push_back(c);
    for (int c = 160; c < 256; ++c) out.push_back(c);
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2191,
                  0x2192, 0x2193, 0x2605, 0x2665, 0x2713, 0x2715})
        out.push_back(c);
    out.push_back(static_cast<int>(kReplacement));
    return out;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's top bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a sequence, such as a stray 0x80.
        int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
        // Strips the length marker from the lead byte. For E2 82 AC this leaves 2, and the two
        // rounds below make it 0x82 and then 0x20AC, the euro sign.
        char32_t cp = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        // The last continuation byte must lie inside the text, so a sequence cut off at the end is
        // malformed and the loop below never reads past it.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // Testing ok first keeps an extra of -1 from indexing kMin. C0 80 decodes to 0, below the
        // 0x80 that two bytes must reach, so it is refused.
        if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok) {
            out.push_back(cp);
            i += static_cast<size_t>(extra) + 1;
        } else {
            out.push_back(kReplacement);
            // Only the lead byte is skipped, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
        }
    }
    return out;
}

// Holds the stb types, which the header therefore need not include.
struct TextAtlas::Font {
    std::vector<unsigned char> ttf;  // stb reads the font from here for as long as the atlas lives
    // Points into ttf, whose bytes must not move or change once this is initialised.
    stbtt_fontinfo info{};
    float scale = 1;
    float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
    std::vector<int> codePoints;                 // sorted, as packed
    // Parallel to codePoints: packed[i] is the glyph of codePoints[i].
    std::vector<stbtt_packedchar> packed;
};

// Defined here because deleting font_ needs the complete Font type.
TextAtlas::~TextAtlas() = default;

std::string TextAtlas::DefaultFont() {
    return engine::DataDirectory() + "/fonts/DejaVuSans.ttf";
}

std::unique_ptr<TextAtlas> TextAtlas::Bake(const std::string& fontPath, int pixelHeight, std::string& error) {
    std::unique_ptr<TextAtlas> atlas(new TextAtlas());
    atlas->font_ = std::make_unique<Font>();
    Font& f = *atlas->font_;
    std::ifstream in(fontPath, std::ios::binary);
    // A file that cannot be opened yields no bytes, so it meets the same check as an empty one.
    f.ttf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (f.ttf.empty()) {
        error = fontPath + ": cannot read the font";
        return nullptr;
    }
    if (!stbtt_InitFont(&f.info, f.ttf.data(), stbtt_GetFontOffsetForIndex(f.ttf.data(), 0))) {
        error = fontPath + ": not a TrueType font";
        return nullptr;
    }
    // From here on the rounded height counts, and PixelHeight reports it; a caller wanting another
    // size passes Layout a scale.
    pixelHeight = BakedHeight(pixelHeight);
    atlas->pixelHeight_ = pixelHeight;
    // This scale makes ascent minus descent equal pixelHeight; it also converts the font's kerning
    // units to pixels later.
    f.scale = stbtt_ScaleForPixelHeight(&f.info, static_cast<float>(pixelHeight));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &lineGap);
    f.ascent = static_cast<float>(ascent) * f.scale;
    f.descent = static_cast<float>(descent) * f.scale;
    f.lineGap = static_cast<float>(lineGap) * f.scale;
    f.codePoints = AtlasCodePoints();
    // GlyphIndex searches by bisection, so the order must be settled before packing ties each
    // glyph to its position.
    std::sort(f.codePoints.begin(), f.codePoints.end());
    f.packed.resize(f.codePoints.size());

    // Small text gets horizontal oversampling for sharper edges; the atlas doubles until all glyphs fit.
    const unsigned oversample = pixelHeight <= 48 ? 2 : 1;
    for (int side = 256; side <= 4096; side *= 2) {
        // Each attempt starts from a cleared bitmap, as a failed one may have drawn some glyphs
        // already.
        atlas->pixels_.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        stbtt_pack_context pack;
        // A failure here is not a matter of size, so no larger side is tried. One pixel of padding
        // keeps neighbouring glyphs apart.
        if (!stbtt_PackBegin(&pack, atlas->pixels_.data(), side, side, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pack, oversample, 1);
        stbtt_pack_range range{};
        range.font_size = static_cast<float>(pixelHeight);
        range.array_of_unicode_codepoints = f.codePoints.data();
        range.num_chars = static_cast<int>(f.codePoints.size());
        range.chardata_for_range = f.packed.data();
        const int ok = stbtt_PackFontRanges(&pack, f.ttf.data(), 0, &range, 1);
        stbtt_PackEnd(&pack);
        if (ok) {
            atlas->width_ = atlas->height_ = side;
            return atlas;
        }
    }
    error = fontPath + ": the glyphs at " + std::to_string(pixelHeight) + " px do not fit in an atlas";
    return nullptr;
}

// For example 2 gives 4, 50 stays 50, 70 gives 96 and 300 gives 256, so text above 256 is scaled
// up.
int TextAtlas::BakedHeight(int pixelHeight) {
    constexpr int kExactUpTo = 64;
    if (pixelHeight <= kExactUpTo) return std::max(pixelHeight, 4);
    for (int step : {96, 128, 192})
        if (pixelHeight <= step) return step;
    return 256;
}

float TextAtlas::LineHeight() const {
    return font_->ascent - font_->descent + font_->lineGap;
}

// Bisects the baked list, not the font itself; -1 means the atlas has no entry.
int TextAtlas::GlyphIndex(char32_t codePoint) const {
    const auto& cps = font_->codePoints;
    auto it = std::lower_bound(cps.begin(), cps.end(), static_cast<int>(codePoint));
    if (it == cps.end() || *it != static_cast<int>(codePoint)) return -1;
    return static_cast<int>(it - cps.begin());
}

bool TextAtlas::HasGlyph(char32_t codePoint) const {
    return GlyphIndex(codePoint) >= 0;
}

// Adds up advances and kerning just as Layout moves its pen, so centred and right-aligned lines
// land where they were measured. The two must change together.
float TextAtlas::LineWidth(std::u32string_view line) const {
    float width = 0;
    char32_t previous = 0;
    for (char32_t c : line) {
        if (!HasGlyph(c)) c = kReplacement;
        if (previous)
            width += static_cast<float>(stbtt_GetCodepointKernAdvance(
                         &font_->info, static_cast<int>(previous), static_cast<int>(c))) *
                     font_->scale;
        // The packed advance is already in pixels, unlike the kerning above, which comes in font
        // units.
        width += font_->packed[static_cast<size_t>(GlyphIndex(c))].xadvance;
        previous = c;
    }
    return width;
}

// A wrapWidth of 0 or less means no wrapping. The result has at least one line, even for empty
// text, and blank lines are kept.
std::vector<std::u32string> TextAtlas::Lines(std::string_view utf8, float wrapWidth) const {
    std::vector<std::u32string> paragraphs(1);
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == U'\n')
            paragraphs.emplace_back();
        else if (c != U'\r')
            paragraphs.back().push_back(HasGlyph(c) ? c : kReplacement);
    }
    if (wrapWidth <= 0) return paragraphs;
    std::vector<std::u32string> lines;
    for (const std::u32string& paragraph : paragraphs) {
        std::u32string line;
        size_t i = 0;
        while (i <= paragraph.size()) {
            // The next word with the spaces before it.
            size_t end = paragraph.find(U' ', paragraph.find_first_not_of(U' ', i));
            if (end == std::u32string::npos) end = paragraph.size();
            const std::u32string word = paragraph.substr(i, end - i);
            // Spaces travel with the word after them: "aa bb" is tried as "aa" plus " bb", and if
            // that is too wide, "bb" starts the next line without its space. Spaces at the start
            // of a wrapped paragraph are dropped too.
            if (line.empty() || LineWidth(line + word) <= wrapWidth) {
                line +=
                    line.empty() ? word.substr(std::min(word.find_first_not_of(U' '), word.size())) : word;
            } else {
                lines.push_back(line);
                line = word.substr(std::min(word.find_first_not_of(U' '), word.size()));
            }
            // A word wider than the whole line breaks between letters.
            while (line.size() > 1 && LineWidth(line) > wrapWidth) {
                // At least one letter goes on each line, so the loop ends even when a single
                // letter is wider than wrapWidth.
                size_t fit = 1;
                while (fit + 1 < line.size() && LineWidth(line.substr(0, fit + 1)) <= wrapWidth) ++fit;
                lines.push_back(line.substr(0, fit));
                line.erase(0, fit);
            }
            // The end of the paragraph is tested after the word is placed, so an empty paragraph
            // passes through once and gives one empty line.
            if (end == paragraph.size()) break;
            i = end;
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<GlyphQuad> TextAtlas::Layout(std::string_view utf8, engine::PixelRect rect,
                                         engine::TextAnchor alignment, bool wrap, float scale) const {
    // Laid out in the atlas's pixels, then placed scaled.
    const std::vector<std::u32string> lines = Lines(utf8, wrap ? std::max(rect.Size().x / scale, 1.0f) : 0);
    // Relies on the anchor values running row by row from the upper left: 5 is column 2, row 1.
    const int anchor = static_cast<int>(alignment);
    const int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float ascent = font_->ascent * scale, lineHeight = LineHeight() * scale;

    // The block runs from the first line's ascent to the last line's descent.
    const float blockHeight =
        (font_->ascent - font_->descent) * scale + lineHeight * static_cast<float>(lines.size() - 1);
    // Screen y grows upwards, so top is the block's highest edge and each further line has a lower
    // baseline.
    float top = row == 0   ? rect.max.y
                : row == 1 ? rect.Center().y + blockHeight * 0.5f
                           : rect.min.y + blockHeight;
    std::vector<GlyphQuad> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float baseline = top - ascent - lineHeight * static_cast<float>(i);
        const float width = LineWidth(lines[i]) * scale;
        float x = column == 0   ? rect.min.x
                  : column == 1 ? rect.Center().x - width * 0.5f
                                : rect.max.x - width;
        char32_t previous = 0;
        for (char32_t c : lines[i]) {
            if (previous)
                x += static_cast<float>(stbtt_GetCodepointKernAdvance(
                         &font_->info, static_cast<int>(previous), static_cast<int>(c))) *
                     font_->scale * scale;
            previous = c;
            // The pen starts at 0 for each glyph, so the quad comes out relative to it and can be
            // scaled before being moved to x.
            float penX = 0, penY = 0;  // the glyph's box and advance about its pen, in atlas pixels
            stbtt_aligned_quad q;
            stbtt_GetPackedQuad(font_->packed.data(), width_, height_, GlyphIndex(c), &penX, &penY, &q, 0);
            const float left = x;
            x += penX * scale;
            // The pen has already advanced, so a glyph without a box still takes up its width.
            if (q.x1 <= q.x0 || q.y1 <= q.y0) continue;  // a space
            // stb's y grows downwards from the baseline; the screen's grows upwards.
            out.push_back({{left + q.x0 * scale, baseline - q.y1 * scale},
                           {left + q.x1 * scale, baseline - q.y0 * scale},
                           {q.s0, q.t1},
                           {q.s1, q.t0}});
        }
    }
    return out;
}

}  // namespace render
