/*
 * Keeps laid-out glyphs from frame to frame, grouped by their words and then matched by font,
 * place and size. Get marks what it finds or makes as used, and EndFrame erases the unmarked and
 * clears the marks on the rest.
 */
#include "platform/TextLayouts.h"

#include <algorithm>

namespace render {

namespace {

bool SamePlace(const TextRequest& a, const TextRequest& b) {
    return a.atlas == b.atlas && a.rect.min == b.rect.min && a.rect.max == b.rect.max &&
           a.alignment == b.alignment && a.wrap == b.wrap && a.fitOneLine == b.fitOneLine &&
           a.room == b.room && a.scale == b.scale;
}

TextLayout LayOut(const TextRequest& r) {
    TextLayout out;
    out.scale = r.scale;
    if (r.fitOneLine) {
        float widest = 0;
        for (const std::u32string& line : r.atlas->Lines(r.text, 0))
            widest = std::max(widest, r.atlas->LineWidth(line) * out.scale);
        // Text 500 pixels wide in a room of 400 has its scale multiplied by 0.8. A room of zero
        // leaves the scale alone.
        if (widest > r.room && r.room > 0) out.scale *= r.room / widest;
    }
    out.glyphs = r.atlas->Layout(r.text, r.rect, r.alignment, r.wrap && !r.fitOneLine, out.scale);
    return out;
}

}  // namespace

const TextLayout& TextLayouts::Get(const TextRequest& request) {
    auto it = byText_.find(request.text);
    if (it == byText_.end()) it = byText_.emplace(std::string(request.text), std::vector<Entry>()).first;
    std::vector<Entry>& entries = it->second;
    for (Entry& e : entries)
        if (SamePlace(e.request, request)) {
            e.used = true;
            return e.layout;
        }
    // This may move the other entries of the same words, so a reference from an earlier Get for
    // them must not be kept past it.
    Entry& e = entries.emplace_back(Entry{request, LayOut(request)});
    // Map keys stay put on a rehash, so this view holds until the key is erased.
    e.request.text = it->first;  // the caller's text may not live as long
    return e.layout;
}

void TextLayouts::EndFrame() {
    for (auto it = byText_.begin(); it != byText_.end();) {
        std::erase_if(it->second, [](const Entry& e) { return !e.used; });
        for (Entry& e : it->second) e.used = false;
        it = it->second.empty() ? byText_.erase(it) : std::next(it);
    }
}

size_t TextLayouts::Size() const {
    size_t n = 0;
    for (const auto& [text, entries] : byText_) n += entries.size();
    return n;
}

}  // namespace render
