#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace render {

/// The code points of `utf8`; a malformed or truncated sequence gives one U+FFFD and decoding goes on
/// at the next byte.
std::u32string DecodeUtf8(std::string_view utf8);

/// One glyph of a laid-out label: its screen rectangle (pixels, y up) and its place in the atlas (uv,
/// v down from the atlas's top row).
struct GlyphQuad {
    engine::Vec2 min{0}, max{0};
    engine::Vec2 uvMin{0}, uvMax{0};
};

/// A TrueType font baked at one pixel height into a one-channel coverage atlas: ASCII, Latin-1, a few
/// symbols and U+FFFD, which stands in for every code point the atlas lacks.
class TextAtlas {
  public:
    /// The UI font shipped with the game data: fonts/DejaVuSans.ttf in the data folder.
    static std::string DefaultFont();

    /// Bakes `fontPath` with lines BakedHeight(pixelHeight) pixels tall (ascent to descent); null, with
    /// `error` set, when the file cannot be read or is no font.
    static std::unique_ptr<TextAtlas> Bake(const std::string& fontPath, int pixelHeight, std::string& error);
    /// The height an atlas for text `pixelHeight` pixels tall is baked at: small sizes exactly, larger
    /// ones at one of a few steps (the text scaled down to its size), within 4 to 256 pixels. One
    /// atlas then serves many sizes: texts that grow do not bake a new one at each size.
    static int BakedHeight(int pixelHeight);
    ~TextAtlas();

    /// The height this atlas was baked at.
    int PixelHeight() const { return pixelHeight_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Coverage, one byte a pixel, rows from the top; lives as long as the atlas.
    const std::vector<unsigned char>& Pixels() const { return pixels_; }
    /// Distance from one baseline to the next, in pixels.
    float LineHeight() const;
    bool HasGlyph(char32_t codePoint) const;

    /// The quads of `utf8` placed in `rect` by `alignment`: lines split at '\n', each aligned on its own,
    /// the block of lines aligned vertically. With `wrap`, a line wider than the rect breaks at the last
    /// space that fits (a word wider than the rect alone breaks between letters); without, it runs over.
    /// `scale` sizes the text against the baked height (0.5: half as tall).
    std::vector<GlyphQuad> Layout(std::string_view utf8, engine::PixelRect rect, engine::TextAnchor alignment,
                                  bool wrap = false, float scale = 1) const;
    /// The lines `utf8` is laid out in (see Layout), the missing glyphs already replaced.
    std::vector<std::u32string> Lines(std::string_view utf8, float wrapWidth) const;
    /// The advance width of one line of `utf8` in pixels, kerning included.
    float LineWidth(std::u32string_view line) const;

  private:
    struct Font;
    TextAtlas() = default;
    int GlyphIndex(char32_t codePoint) const;

    std::unique_ptr<Font> font_;
    int width_ = 0, height_ = 0, pixelHeight_ = 0;
    std::vector<unsigned char> pixels_;
};

}  // namespace render
