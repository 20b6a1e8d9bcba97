#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "platform/TextAtlas.h"

namespace render {

/// How a text is to be laid out: its words, the font, and where and how big.
struct TextRequest {
    const TextAtlas* atlas = nullptr;
    std::string_view text;
    engine::PixelRect rect;
    engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
    bool wrap = false;
    /// Shrunk, when wider, to fit `room` pixels on one line (never broken).
    bool fitOneLine = false;
    float room = 0;
    float scale = 1;  // against the atlas's baked height
};

/// A text's glyphs and the scale they were drawn at (below the asked one when shrunk to fit).
struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    float scale = 1;
};

/// Texts laid out once and kept across frames: the same words in the same font, size and place give
/// the same glyphs, and breaking lines and kerning them costs more than drawing them. Layouts not asked
/// for in a frame are let go at its end, so that a text that keeps changing (a counter) keeps none.
class TextLayouts {
  public:
    /// The layout of `request`, made now when it was not asked for in this frame or the last.
    const TextLayout& Get(const TextRequest& request);
    /// Drops the layouts not asked for since the last EndFrame. Call it before any atlas asked for in
    /// the frame can go, so that no layout outlives its atlas.
    void EndFrame();
    size_t Size() const;

  private:
    struct Entry {
        TextRequest request;  // its text is the map's key
        TextLayout layout;
        bool used = true;
    };
    // Transparent, so that a lookup by a string_view makes no string.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, std::vector<Entry>, Hash, std::equal_to<>> byText_;
};

}  // namespace render
