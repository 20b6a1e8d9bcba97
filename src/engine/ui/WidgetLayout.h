#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Node;
class Widget;

/// The widgets of root canvases as a frame draws them, found in one walk down each canvas's tree: the
/// active, enabled widgets in tree order, each with its canvas's scale and the alpha of the canvas
/// groups above it. A node's rectangle is laid out when first asked for, once (its parents' first), as
/// Rect::ScreenRect lays it out, without walking up the tree from every widget. Valid until the tree or
/// a layout field changes: made again each frame.
class WidgetLayout {
  public:
    void Clear();
    /// Adds the widgets under `canvas`, a canvas with none above it.
    void Add(Canvas& canvas);
    size_t Size() const { return widgets_.size(); }
    Widget& At(size_t i) const { return *widgets_[i].widget; }
    /// Rect::ScreenRect of the widget, its Rect added first if it has none (as Widget::rect does).
    PixelRect ScreenRect(size_t i);
    /// Widget::DrawColor.
    Color DrawColor(size_t i) const;
    /// Rect::CanvasScale.
    float CanvasScale(size_t i) const { return canvases_[levels_[widgets_[i].level].canvas].scale; }

  private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // A node on the way down.
    struct Level {
        Node* node = nullptr;
        Rect* rect = nullptr;
        size_t up = kNone;  // the parent's level; none for the canvas's own node
        size_t canvas = 0;
        Vec3 lossyScale{1};
        bool groups = false;     // it has canvas groups
        bool ownCanvas = false;  // it has a canvas of its own (inside the root one)
        bool laidOut = false;
        PixelRect screenRect;
    };
    struct Root {
        float scale = 1;
        bool inWorld = false;
    };
    struct Placed {
        Widget* widget = nullptr;
        size_t level = 0;
        float alpha = 1;
    };
    void Visit(Node& node, size_t up);
    float GroupAlpha(size_t level) const;
    PixelRect RectOf(size_t level);

    std::vector<Level> levels_;
    std::vector<Root> canvases_;
    std::vector<Placed> widgets_;
};

}  // namespace engine
