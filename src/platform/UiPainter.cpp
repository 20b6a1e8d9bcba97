/*
 * Turns a layout's widgets into one list of vertices and the texture runs that cover it. Paint
 * clears both lists and hands each visible widget to the painter for its type, whose shapes end in
 * Quad or Triangle; these open a batch through Begin, append their vertices and raise its count.
 * Runs follow widget order, so drawing them in turn keeps later widgets on top. Text layouts
 * outlive Paint and are let go by EndFrame.
 */
#include "platform/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLayout.h"
#include "platform/TextAtlas.h"

namespace render {

using engine::Color;
using engine::Vec2;

namespace {

// A sprite's uv at `p` in `r`: the sprite covers the rect, its top row (v = 0) at the top.
Vec2 UvIn(const engine::PixelRect& r, Vec2 p) {
    // The tiny floor keeps a rect with no width or height from dividing by zero.
    const Vec2 size = glm::max(r.Size(), Vec2(1e-6f));
    // Screen y runs up and v runs down: in a rect from y 100 to 300, y 300 gives v 0 and y 100
    // gives v 1.
    return {(p.x - r.min.x) / size.x, 1 - (p.y - r.min.y) / size.y};
}

}  // namespace

void UiPainter::Paint(engine::WidgetLayout& widgets, UiTextures& textures, bool turn) {
    vertices_.clear();
    batches_.clear();
    for (size_t i = 0; i < widgets.Size(); ++i) {
        engine::Widget* w = &widgets.At(i);
        const Color c = widgets.DrawColor(i);
        if (c.a <= 0) continue;
        // Vertices from here on belong to this widget, so Turn moves them and leaves earlier
        // widgets alone.
        const size_t first = vertices_.size();
        if (auto* image = dynamic_cast<engine::Image*>(w))
            PaintImage(*image, widgets, i, c, textures);
        else if (auto* slider = dynamic_cast<engine::Slider*>(w))
            PaintSlider(*slider, widgets, i, c);
        else if (auto* joystick = dynamic_cast<engine::Joystick*>(w))
            PaintJoystick(*joystick, c);
        else if (auto* text = dynamic_cast<engine::Text*>(w))
            PaintText(*text, widgets, i, c, textures);
        if (turn && vertices_.size() > first) Turn(*w, first);
    }
}

void UiPainter::PaintImage(engine::Image& image, engine::WidgetLayout& widgets, size_t at, Color c,
                           UiTextures& textures) {
    const engine::PixelRect r = widgets.ScreenRect(at);
    const unsigned texture = image.sprite.empty() ? 0 : textures.Sprite(image.sprite);
    // The far uv is taken at the cut corner, so a partly filled sprite is cropped and not
    // squeezed: a fill of 0.25 on a 200-pixel-wide rect draws 50 pixels with u from 0 to 0.25. A
    // fill of zero makes an empty quad, which Quad drops.
    auto cut = [&](Vec2 max) { Quad(r.min, max, UvIn(r, r.min), UvIn(r, max), c, texture); };
    if (image.type == engine::Image::Type::Simple) return cut(r.max);
    const float fill = image.ClampedFill();
    switch (image.fillMethod) {
        case engine::Image::FillMethod::Horizontal:
            return cut({r.min.x + r.Size().x * fill, r.max.y});
        case engine::Image::FillMethod::Vertical:
            return cut({r.max.x, r.min.y + r.Size().y * fill});
        case engine::Image::FillMethod::Radial360:
            return RadialFill(r, fill, c, texture);
    }
}

void UiPainter::PaintSlider(engine::Slider& slider, engine::WidgetLayout& widgets, size_t at, Color c) {
    const engine::PixelRect r = widgets.ScreenRect(at);
    Rectangle(r.min, r.max, {c.r * 0.35f, c.g * 0.35f, c.b * 0.35f, c.a});
    // Clamped so that a value outside the slider's range cannot push the bright bar past the dim
    // one.
    const float share = std::clamp(slider.normalizedValue(), 0.0f, 1.0f);
    if (share > 0) Rectangle(r.min, {r.min.x + r.Size().x * share, r.max.y}, c);
}

void UiPainter::PaintJoystick(engine::Joystick& joystick, Color c) {
    if (!joystick.IsPressed()) return;
    const Vec2 centre = joystick.Center();
    // At least one pixel, so that neither disc gets a zero or negative radius.
    const float range = std::max(joystick.PixelRange(), 1.0f);
    Disc(centre, range, {c.r, c.g, c.b, c.a * 0.3f});
    Disc(centre + joystick.HandleOffset(), range * 0.45f, {c.r, c.g, c.b, c.a * 0.8f});
}

void UiPainter::PaintText(engine::Text& text, engine::WidgetLayout& widgets, size_t at, Color c,
                          UiTextures& textures) {
    if (text.text.empty() || text.fontSize <= 0) return;
    const engine::PixelRect rect = widgets.ScreenRect(at);
    // A font size of 30 on a canvas scaled by 1.5 asks for 45 pixels. The floor of 1 keeps a very
    // small canvas from rounding the height to zero.
    const int pixelHeight = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * widgets.CanvasScale(at))));
    // Fonts are asked for, and kept, by the height they are baked at; the text is scaled from it.
    unsigned texture = 0;
    const TextAtlas* atlas = textures.Atlas(TextAtlas::BakedHeight(pixelHeight), texture);
    if (!atlas) return;
    // A tenth of the screen's width is left free beside a one-line label, so that it does not touch
    // the edges.
    const TextLayout& layout =
        layouts_.Get({.atlas = atlas,
                      .text = text.text,
                      .rect = rect,
                      .alignment = text.alignment,
                      .wrap = text.wrap,
                      .fitOneLine = text.fitOneLine,
                      .room = 0.9f * static_cast<float>(engine::Screen::Width()),
                      .scale = static_cast<float>(pixelHeight) / static_cast<float>(atlas->PixelHeight())});
    const std::vector<GlyphQuad>& glyphs = layout.glyphs;
    // The layout's own scale, not the requested one, since fitting to one line may have shrunk it
    // and the shadow's offset must follow the drawn size.
    const float scale = layout.scale;
    if (text.shadowColor.a > 0) {
        // The shadow's alpha is multiplied by the text's, so the two fade out together.
        const Color shadow{text.shadowColor.r, text.shadowColor.g, text.shadowColor.b,
                           text.shadowColor.a * c.a};
        const float drawnHeight = static_cast<float>(atlas->PixelHeight()) * scale;
        // Right and down, as y runs up: glyphs drawn 60 pixels high get an offset of 3, and those
        // of 20 or less get 1.
        const Vec2 offset = Vec2(1, -1) * std::max(1.0f, drawnHeight / 20);
        for (const GlyphQuad& q : glyphs)
            Quad(q.min + offset, q.max + offset, q.uvMin, q.uvMax, shadow, texture);
    }
    for (const GlyphQuad& q : glyphs) Quad(q.min, q.max, q.uvMin, q.uvMax, c, texture);
}

void UiPainter::Turn(const engine::Widget& widget, size_t firstVertex) {
    // The angle is read from where the node's rotation takes the x axis, so only its turn in the
    // screen's plane counts.
    const engine::Vec3 x = widget.node().Rotation() * engine::Vec3(1, 0, 0);
    const float angle = std::atan2(x.y, x.x);
    if (std::abs(angle) < 1e-5f) return;
    // The layout keeps a screen widget's node at its pivot.
    const Vec2 pivot(widget.node().Position());
    const float cosA = std::cos(angle), sinA = std::sin(angle);
    for (size_t i = firstVertex; i < vertices_.size(); ++i) {
        const Vec2 d = vertices_[i].position - pivot;
        // Positive angles turn counterclockwise: after a quarter turn, a corner 10 pixels right of
        // the pivot lies 10 above it.
        vertices_[i].position = pivot + Vec2(d.x * cosA - d.y * sinA, d.x * sinA + d.y * cosA);
    }
}

// Must run before the vertices are appended, because a new batch starts at the present end of the
// list. Neighbours with the same texture share a batch, even across widgets.
void UiPainter::Begin(unsigned texture) {
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, vertices_.size(), 0});
}

void UiPainter::Quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color c, unsigned texture) {
    // Returns before Begin, so an empty or inverted rect leaves no batch of zero vertices behind.
    if (max.x <= min.x || max.y <= min.y) return;
    Begin(texture);
    // The corners are a lower left, b lower right, d upper left and e upper right. Both triangles,
    // a-b-e and a-e-d, run counterclockwise with y up.
    const UiVertex a{min, uvMin, c}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, c},
        d{{min.x, max.y}, {uvMin.x, uvMax.y}, c}, e{max, uvMax, c};
    vertices_.insert(vertices_.end(), {a, b, e, a, e, d});
    batches_.back().count += 6;
}

void UiPainter::Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, unsigned texture) {
    Begin(texture);
    vertices_.insert(vertices_.end(), {a, b, c});
    batches_.back().count += 3;
}

void UiPainter::RadialFill(const engine::PixelRect& r, float fill, Color c, unsigned texture) {
    if (fill <= 0) return;
    const Vec2 centre = r.Center(), half = r.Size() * 0.5f;
    if (half.x <= 0 || half.y <= 0) return;
    // Angles clockwise from twelve o'clock: even steps, plus the corners so the edges stay straight.
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    // A fill of 0.25 ends at a quarter turn, which keeps steps 0 to 16 of the 64.
    const float end = fill * kTurn;
    std::vector<float> angles;
    for (int i = 0; i <= 64; ++i) angles.push_back(kTurn * static_cast<float>(i) / 64);
    // The angle from straight up to the upper right corner: 45 degrees in a square, about 63 in a
    // rect twice as wide as high. The other three corners mirror it.
    const float corner = std::atan2(half.x, half.y);
    for (float a : {corner, kTurn / 2 - corner, kTurn / 2 + corner, kTurn - corner}) angles.push_back(a);
    std::erase_if(angles, [end](float a) { return a > end; });
    // Added after the cut, so the fan stops exactly at the fill and not at the last even step
    // before it.
    angles.push_back(end);
    std::sort(angles.begin(), angles.end());
    auto edgePoint = [&](float a) {
        const Vec2 d(std::sin(a), std::cos(a));
        // How far the ray goes before it meets a vertical side; the huge value stands for a ray
        // that runs alongside and does not meet it. The nearer of the two hits is the edge point.
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        const Vec2 p = centre + d * std::min(tx, ty);
        return UiVertex{p, UvIn(r, p), c};
    };
    const UiVertex middle{centre, UvIn(r, centre), c};
    // Equal angles, as when the end falls on a step, would give flat triangles and are skipped.
    // These triangles run clockwise, unlike Quad's, so culling by facing would lose one kind.
    for (size_t i = 1; i < angles.size(); ++i)
        if (angles[i] > angles[i - 1])
            Triangle(middle, edgePoint(angles[i - 1]), edgePoint(angles[i]), texture);
}

void UiPainter::Disc(Vec2 centre, float radius, Color c) {
    // At a radius of 100 pixels, 48 sides stray about 0.2 pixel from the true circle.
    constexpr int kSegments = 48;
    constexpr float kStep = 2 * std::numbers::pi_v<float> / kSegments;
    auto at = [&](int i) {
        const float a = kStep * static_cast<float>(i);
        return UiVertex{centre + radius * Vec2(std::cos(a), std::sin(a)), {0, 0}, c};
    };
    for (int i = 0; i < kSegments; ++i) Triangle({centre, {0, 0}, c}, at(i), at(i + 1), 0);
}

}  // namespace render
