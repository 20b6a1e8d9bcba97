#pragma once

#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Rect.h"

namespace engine {
class Widget;
class Image;
class Slider;
class Joystick;
class Text;
}  // namespace engine

namespace render {

class TextAtlas;

/// A UI vertex in screen pixels (y up) with its atlas uv and colour.
struct UiVertex {
    engine::Vec2 position{0};
    engine::Vec2 uv{0};
    engine::Color color;
};

/// A run of triangles drawn with one texture: plain colour (fontSize 0) or the atlas of one font size.
struct UiBatch {
    int fontSize = 0;
    size_t first = 0;
    size_t count = 0;
};

/// Turns the UI's draw list into triangles: images as coloured rectangles (filled ones cut to their
/// fill), sliders as a dim bar with the filled share in full colour, a pressed joystick as a ring disc
/// and a handle disc, texts as glyph quads. Other widgets (buttons alone) draw nothing.
class UiPainter {
  public:
    /// The atlas for a font size; null draws no text of that size.
    using AtlasFor = std::function<const TextAtlas*(int fontSize)>;

    /// Clears the last frame's triangles and paints `widgets` in order (later ones on top).
    void Paint(const std::vector<engine::Widget*>& widgets, const AtlasFor& atlasFor);
    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<UiBatch>& Batches() const { return batches_; }

  private:
    void PaintImage(engine::Image& image);
    void PaintSlider(engine::Slider& slider);
    void PaintJoystick(engine::Joystick& joystick);
    void PaintText(engine::Text& text, const AtlasFor& atlasFor);

    void Quad(engine::Vec2 min, engine::Vec2 max, engine::Vec2 uvMin, engine::Vec2 uvMax, engine::Color c,
              int fontSize);
    void Rectangle(engine::Vec2 min, engine::Vec2 max, engine::Color c) {
        Quad(min, max, {0, 0}, {0, 0}, c, 0);
    }
    /// The share `fill` of the rectangle swept clockwise from twelve o'clock around its centre.
    void RadialFill(const engine::PixelRect& r, float fill, engine::Color c);
    void Disc(engine::Vec2 centre, float radius, engine::Color c);
    void Triangle(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Color color);
    void Begin(int fontSize);

    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
};

}  // namespace render
