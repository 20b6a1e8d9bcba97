/*
 * Converts a list of widgets into coloured, textured triangles in screen pixels. Paint empties the
 * shared vertex and batch lists, then sends each visible widget to the painter for its type. Those
 * painters build their shapes from Quad and Triangle, which call Begin so that consecutive
 * triangles with the same font size land in one batch. Widget order is kept in the vertex list, so
 * batches must be drawn in sequence for later widgets to cover earlier ones.
 */
#include "render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "render/TextAtlas.h"

namespace render {

using engine::Color;
using engine::Vec2;

void UiPainter::Paint(const std::vector<engine::Widget*>& widgets, const AtlasFor& atlasFor) {
    vertices_.clear();
    batches_.clear();
    for (engine::Widget* w : widgets) {
        // Fully transparent widgets add no vertices and do not split a batch.
        if (w->DrawColor().a <= 0) continue;
        if (auto* image = dynamic_cast<engine::Image*>(w))
            PaintImage(*image);
        else if (auto* slider = dynamic_cast<engine::Slider*>(w))
            PaintSlider(*slider);
        else if (auto* joystick = dynamic_cast<engine::Joystick*>(w))
            PaintJoystick(*joystick);
        else if (auto* text = dynamic_cast<engine::Text*>(w))
            PaintText(*text, atlasFor);
    }
}

void UiPainter::PaintImage(engine::Image& image) {
    const engine::PixelRect r = image.rect().ScreenRect();
    const Color c = image.DrawColor();
    if (image.type == engine::Image::Type::Simple) return Rectangle(r.min, r.max, c);
    const float fill = image.ClampedFill();
    switch (image.fillMethod) {
        case engine::Image::FillMethod::Horizontal:
            // The left edge stays put: a 200 pixel wide image at fill 0.25 is cut to 50 pixels. At
            // fill 0 the width is zero and Quad drops it.
            return Rectangle(r.min, {r.min.x + r.Size().x * fill, r.max.y}, c);
        case engine::Image::FillMethod::Vertical:
            return Rectangle(r.min, {r.max.x, r.min.y + r.Size().y * fill}, c);
        case engine::Image::FillMethod::Radial360:
            return RadialFill(r, fill, c);
    }
}

void UiPainter::PaintSlider(engine::Slider& slider) {
    const engine::PixelRect r = slider.rect().ScreenRect();
    const Color c = slider.DrawColor();
    // The dim bar spans the full width and goes in first, so the bright share covers it from the
    // left.
    Rectangle(r.min, r.max, {c.r * 0.35f, c.g * 0.35f, c.b * 0.35f, c.a});
    const float share = std::clamp(slider.normalizedValue(), 0.0f, 1.0f);
    if (share > 0) Rectangle(r.min, {r.min.x + r.Size().x * share, r.max.y}, c);
}

void UiPainter::PaintJoystick(engine::Joystick& joystick) {
    if (!joystick.IsPressed()) return;
    const Color c = joystick.DrawColor();
    const Vec2 centre = joystick.Center();
    // At least one pixel, so both discs keep a positive radius. With a range of 100 the handle's
    // radius is 45.
    const float range = std::max(joystick.handleRange, 1.0f);
    Disc(centre, range, {c.r, c.g, c.b, c.a * 0.3f});
    Disc(centre + joystick.HandleOffset(), range * 0.45f, {c.r, c.g, c.b, c.a * 0.8f});
}

void UiPainter::PaintText(engine::Text& text, const AtlasFor& atlasFor) {
    // Font size 0 marks plain colour batches, so text must not reach Quad with it.
    if (text.text.empty() || text.fontSize <= 0) return;
    const TextAtlas* atlas = atlasFor(text.fontSize);
    if (!atlas) return;
    const Color c = text.DrawColor();
    for (const GlyphQuad& q : atlas->Layout(text.text, text.rect().ScreenRect(), text.alignment))
        Quad(q.min, q.max, q.uvMin, q.uvMax, c, text.fontSize);
}

void UiPainter::Begin(int fontSize) {
    // Must run before the vertices are appended, because the current size becomes the batch's
    // first vertex.
    if (batches_.empty() || batches_.back().fontSize != fontSize)
        batches_.push_back({fontSize, vertices_.size(), 0});
}

void UiPainter::Quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color c, int fontSize) {
    // Empty rectangles leave before Begin, so they open no batch.
    if (max.x <= min.x || max.y <= min.y) return;
    Begin(fontSize);
    const UiVertex a{min, uvMin, c}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, c},
        d{{min.x, max.y}, {uvMin.x, uvMax.y}, c}, e{max, uvMax, c};
    // Two triangles share the diagonal from a to e, both counter-clockwise with y up.
    vertices_.insert(vertices_.end(), {a, b, e, a, e, d});
    batches_.back().count += 6;
}

void UiPainter::Triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    Begin(0);
    vertices_.insert(vertices_.end(), {{a, {0, 0}, color}, {b, {0, 0}, color}, {c, {0, 0}, color}});
    batches_.back().count += 3;
}

void UiPainter::RadialFill(const engine::PixelRect& r, float fill, Color c) {
    if (fill <= 0) return;
    const Vec2 centre = r.Center(), half = r.Size() * 0.5f;
    if (half.x <= 0 || half.y <= 0) return;
    // Angles clockwise from twelve o'clock: even steps, plus the corners so the edges stay straight.
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    const float end = fill * kTurn;
    std::vector<float> angles;
    for (int i = 0; i <= 64; ++i) angles.push_back(kTurn * static_cast<float>(i) / 64);
    // The angle from straight up to the top right corner, 45 degrees for a square; the other three
    // follow by symmetry.
    const float corner = std::atan2(half.x, half.y);
    for (float a : {corner, kTurn / 2 - corner, kTurn / 2 + corner, kTurn - corner}) angles.push_back(a);
    std::erase_if(angles, [end](float a) { return a > end; });
    // The exact end closes the sweep between steps: fill 0.3 stops at 108 degrees, while the last
    // even step before it is 106.875.
    angles.push_back(end);
    std::sort(angles.begin(), angles.end());
    auto edgePoint = [&](float a) {
        const Vec2 d(std::sin(a), std::cos(a));
        // The distance along d to the vertical sides; ty is the same for the horizontal ones, and
        // the nearer hit lies on the outline. A ray almost parallel to a side gets a huge distance
        // instead of a division by zero. In a 100 pixel square at 45 degrees both are about 70.7,
        // which lands on the corner.
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    // Equal neighbours, such as an end that falls on an even step, would give an empty triangle
    // and are skipped.
    for (size_t i = 1; i < angles.size(); ++i)
        if (angles[i] > angles[i - 1]) Triangle(centre, edgePoint(angles[i - 1]), edgePoint(angles[i]), c);
}

void UiPainter::Disc(Vec2 centre, float radius, Color c) {
    constexpr int kSegments = 48;
    constexpr float kStep = 2 * std::numbers::pi_v<float> / kSegments;
    // A fan of 48 slices of 7.5 degrees each, 144 vertices per disc.
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = kStep * static_cast<float>(i), a1 = kStep * static_cast<float>(i + 1);
        Triangle(centre, centre + radius * Vec2(std::cos(a0), std::sin(a0)),
                 centre + radius * Vec2(std::cos(a1), std::sin(a1)), c);
    }
}

}  // namespace render
