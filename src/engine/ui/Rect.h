#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"

namespace engine {

class FieldBinder;
class Canvas;

/// An axis-aligned rectangle in screen pixels (y up from the bottom).
struct PixelRect {
    Vec2 min{0};
    Vec2 max{0};

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    /// Edges included.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

/// The layout of a UI node in screen pixels, anchored to its parent's rectangle (the parent node's
/// Rect, else the whole screen). The anchors pick a point or a stretch of the parent (0..1 per axis);
/// the size is the anchors' stretch plus `sizeDelta`; the pivot (0..1 of the node's own rectangle)
/// sits at the anchor point (the pivot's blend of the anchors) plus the anchored position. `sizeDelta`
/// and the anchored position are canvas pixels, screen pixels times the canvas's scale factor. The
/// node's world position is kept at the pivot, so moving the node moves the rectangle: a move made
/// from outside (a script, an animation) is taken into the anchored position at the next layout.
///
/// Under a world canvas the rectangle lies in the canvas's plane instead (canvas pixels, origin at the
/// canvas node, y up); the canvas's own Rect is its sizeDelta around that origin, node scale does not
/// count, and the nodes, being in the 3D scene, are left where they are.
class Rect : public Behaviour {
  public:
    static void Fields(FieldBinder& b);
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition();
    void SetAnchoredPosition(Vec2 position);
    /// Stretch over the whole parent (anchors 0 and 1, no size delta, no offset).
    void Stretch();

    /// The node's rectangle on screen (or in its world canvas's plane), its node's scale included;
    /// lays the node out first.
    PixelRect ScreenRect();
    /// The rectangle's size in pixels, the node's scale not included.
    Vec2 Size();
    /// The root canvas above this node (itself included): the outermost one; null when there is none.
    Canvas* RootCanvas() const;
    /// Screen pixels per canvas pixel of the root canvas (1 without one).
    float CanvasScale() const;
    bool InWorldCanvas() const;

    /// What the layout of a node takes from above it: its parent's rectangle (or the screen's, or a
    /// world canvas's origin), its root canvas's scale, whether that canvas is a world one, and the
    /// node's lossy scale.
    struct Above {
        PixelRect parent;
        float canvasScale = 1;
        bool inWorld = false;
        Vec3 lossyScale{1};
    };
    /// ScreenRect with what lies above the node given: a walk down the tree that knows it lays out each
    /// node once instead of walking up from every one.
    PixelRect ScreenRectIn(const Above& above);

  private:
    struct Placement {
        Vec2 pivotPoint;
        Vec2 size;
    };
    /// Takes in outside moves of the node, then puts it at its pivot point.
    Placement Layout() { return Layout(ParentRect(), CanvasScale(), InWorldCanvas()); }
    Placement Layout(const PixelRect& parent, float scale, bool inWorld);
    PixelRect ParentRect();

    Vec2 anchoredPosition_{0};
    Vec3 writtenLocal_{0};
    bool written_ = false;
};

}  // namespace engine
