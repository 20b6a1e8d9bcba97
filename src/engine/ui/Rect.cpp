/*
 * Lays out a node from its parent's rectangle, its anchors and the canvas scale, and keeps the
 * node's position and the anchored position in step. ScreenRect asks the parent's Rect first,
 * which asks its own parent, so ancestors are laid out before the node. ScreenRectIn skips that
 * climb when the caller already knows what lies above.
 */
#include "engine/ui/Rect.h"

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/data/FieldBinder.h"
#include "engine/ui/Canvas.h"

namespace engine {

Vec2 Rect::anchoredPosition() {
    Layout();
    return anchoredPosition_;
}

void Rect::SetAnchoredPosition(Vec2 position) {
    // Takes in a pending outside move first; otherwise the second layout would add it to the new
    // position.
    Layout();
    anchoredPosition_ = position;
    Layout();
}

void Rect::Stretch() {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    sizeDelta = Vec2(0);
    SetAnchoredPosition(Vec2(0));
}

Canvas* Rect::RootCanvas() const {
    return RootCanvasOf(node());
}

float Rect::CanvasScale() const {
    return CanvasScaleAt(node());
}

bool Rect::InWorldCanvas() const {
    const Canvas* canvas = RootCanvas();
    return canvas && canvas->worldSpace;
}

PixelRect Rect::ParentRect() {
    const bool world = InWorldCanvas();
    // A world canvas's own Rect skips its parent, since its plane starts at the canvas node.
    if (Node* parent = node().Parent(); parent && !(world && node().Get<Canvas>()))
        if (Rect* rect = parent->Get<Rect>()) return rect->ScreenRect();
    if (world) return {};  // the canvas's origin
    return {Vec2(0), Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()))};
}

Rect::Placement Rect::Layout(const PixelRect& parent, float scale, bool inWorld) {
    Node& n = node();
    // 1. a move from outside, seen in local space so that a moving parent does not count
    if (!inWorld && written_ && n.LocalPosition() != writtenLocal_) {
        Vec3 moved = n.LocalPosition() - writtenLocal_;
        // Node positions are screen pixels and the anchored position canvas pixels: at scale 2, a
        // move of 10 adds 5.
        anchoredPosition_ += Vec2(moved.x, moved.y) / scale;
    }
    // 2. anchors in the parent, then the size and the pivot point
    Vec2 lo = parent.min + anchorMin * parent.Size();
    Vec2 hi = parent.min + anchorMax * parent.Size();
    // In a parent 800 wide from 0, anchors 0 and 1, sizeDelta -20, pivot 0.5 and scale 1 give a
    // width of 780 around x 400.
    Placement p{lo + (hi - lo) * pivot + anchoredPosition_ * scale, hi - lo + sizeDelta * scale};
    if (inWorld) return p;
    // 3. the node goes to its pivot point, keeping its depth
    Vec3 world = n.Position();
    if (!written_ || world.x != p.pivotPoint.x || world.y != p.pivotPoint.y)
        n.SetPosition({p.pivotPoint.x, p.pivotPoint.y, world.z});
    // Read back after the move, so that the next layout compares against the local position the
    // node really holds and sees only later moves.
    writtenLocal_ = n.LocalPosition();
    written_ = true;
    return p;
}

PixelRect Rect::ScreenRect() {
    const bool inWorld = InWorldCanvas();
    return ScreenRectIn({ParentRect(), CanvasScale(), inWorld, inWorld ? Vec3(1) : node().LossyScale()});
}

PixelRect Rect::ScreenRectIn(const Above& above) {
    Placement p = Layout(above.parent, above.canvasScale, above.inWorld);
    Vec3 scale = above.inWorld ? Vec3(1) : above.lossyScale;
    Vec2 size = p.size * Vec2(scale.x, scale.y);
    // Node scale grows the rectangle about its pivot point, which stays in place.
    PixelRect r{p.pivotPoint - pivot * size, p.pivotPoint + (Vec2(1) - pivot) * size};
    // A negative scale swaps the edges, and Contains needs min below max.
    if (r.min.x > r.max.x) std::swap(r.min.x, r.max.x);  // a mirrored node
    if (r.min.y > r.max.y) std::swap(r.min.y, r.max.y);
    return r;
}

Vec2 Rect::Size() {
    return Layout().size;
}

void Rect::Fields(FieldBinder& b) {
    b.Field("anchorMin", &Rect::anchorMin);
    b.Field("anchorMax", &Rect::anchorMax);
    b.Field("pivot", &Rect::pivot);
    b.Field("sizeDelta", &Rect::sizeDelta);
    b.Field("anchoredPosition", &Rect::anchoredPosition_);
}

}  // namespace engine
