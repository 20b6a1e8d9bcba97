#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Rect.h"
#include "platform/TextLayouts.h"

namespace engine {
class Widget;
class Image;
class Slider;
class Joystick;
class Text;
class WidgetLayout;
}  // namespace engine

namespace render {

class TextAtlas;

/// A UI vertex in screen pixels (y up), or in a world canvas's plane, with its texture's uv and colour.
struct UiVertex {
    engine::Vec2 position{0};
    engine::Vec2 uv{0};
    engine::Color color;
};

/// A run of triangles drawn with one texture; texture 0 is plain colour.
struct UiBatch {
    unsigned texture = 0;
    size_t first = 0;
    size_t count = 0;
};

/// Where the painter's textures come from (the backend's GL textures, by their ids).
class UiTextures {
  public:
    virtual ~UiTextures() = default;
    /// The font baked `pixelHeight` pixels high (one of TextAtlas::BakedHeight's heights) and its
    /// texture; null draws no text of that size.
    virtual const TextAtlas* Atlas(int pixelHeight, unsigned& texture) = 0;
    /// The texture of the sprite `name`; 0 draws the image as a plain colour.
    virtual unsigned Sprite(const std::string& name) = 0;
};

/// Turns widgets into triangles: images as their sprite or a coloured rectangle (filled ones cut to
/// their fill), sliders as a dim bar with the filled share in full colour, a pressed joystick as a ring
/// disc and a handle disc, texts as glyph quads wrapped in their rectangle over their shadow. A widget turned
/// about the screen's axis (the node's z rotation) is drawn turned about its pivot. Buttons alone draw
/// nothing.
class UiPainter {
  public:
    /// Clears the last triangles and paints the widgets of `widgets` in order (later ones on top). `turn`
    /// off ignores the nodes' rotations (world canvases face the camera).
    void Paint(engine::WidgetLayout& widgets, UiTextures& textures, bool turn = true);
    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<UiBatch>& Batches() const { return batches_; }
    /// Lets go of the text layouts not painted since the last call; call it once a frame, before any
    /// font painted with in it is dropped.
    void EndFrame() { layouts_.EndFrame(); }
    /// Text layouts kept for the next frame.
    size_t KeptLayouts() const { return layouts_.Size(); }

  private:
    // Each is given the widget's place in the layout, and its colour as drawn.
    void PaintImage(engine::Image& image, engine::WidgetLayout& widgets, size_t at, engine::Color c,
                    UiTextures& textures);
    void PaintSlider(engine::Slider& slider, engine::WidgetLayout& widgets, size_t at, engine::Color c);
    void PaintJoystick(engine::Joystick& joystick, engine::Color c);
    void PaintText(engine::Text& text, engine::WidgetLayout& widgets, size_t at, engine::Color c,
                   UiTextures& textures);
    void Turn(const engine::Widget& widget, size_t firstVertex);

    void Quad(engine::Vec2 min, engine::Vec2 max, engine::Vec2 uvMin, engine::Vec2 uvMax, engine::Color c,
              unsigned texture);
    void Rectangle(engine::Vec2 min, engine::Vec2 max, engine::Color c) {
        Quad(min, max, {0, 0}, {0, 0}, c, 0);
    }
    /// The share `fill` of `r` swept clockwise from twelve o'clock around its centre, with the uvs of a
    /// sprite spread over the whole of `r`.
    void RadialFill(const engine::PixelRect& r, float fill, engine::Color c, unsigned texture);
    void Disc(engine::Vec2 centre, float radius, engine::Color c);
    void Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, unsigned texture);
    void Begin(unsigned texture);

    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    TextLayouts layouts_;
};

}  // namespace render
