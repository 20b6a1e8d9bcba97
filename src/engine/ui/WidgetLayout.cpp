#include "engine/ui/WidgetLayout.h"

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Widget.h"

namespace engine {

void WidgetLayout::Clear() {
    levels_.clear();
    canvases_.clear();
    widgets_.clear();
}

void WidgetLayout::Add(Canvas& canvas) {
    canvases_.push_back({canvas.ScaleFactor(), canvas.worldSpace});
    Visit(canvas.node(), kNone);
}

void WidgetLayout::Visit(Node& node, size_t up) {
    if (!node.ActiveSelf()) return;
    const size_t me = levels_.size();
    Level level;
    level.node = &node;
    level.up = up;
    level.canvas = canvases_.size() - 1;
    level.lossyScale = up == kNone ? node.LossyScale() : levels_[up].lossyScale * node.LocalScale();
    // One look at each behaviour: what the node brings to the layout, and its widgets in order.
    const size_t firstWidget = widgets_.size();
    for (const auto& b : node.Behaviours()) {
        if (b->IsDestroyRequested()) continue;
        if (auto* w = dynamic_cast<Widget*>(b.get())) {
            if (w->enabled()) widgets_.push_back({w, me, 1});
        } else if (auto* r = dynamic_cast<Rect*>(b.get())) {
            if (!level.rect) level.rect = r;
        } else if (dynamic_cast<CanvasGroup*>(b.get())) {
            level.groups = true;
        } else if (dynamic_cast<Canvas*>(b.get())) {
            level.ownCanvas = up != kNone;
        }
    }
    levels_.push_back(level);
    for (size_t i = firstWidget; i < widgets_.size(); ++i) widgets_[i].alpha = GroupAlpha(me);
    for (const auto& child : node.Children()) Visit(*child, me);
}

// CanvasGroup::AlphaAt, with the nodes that have no group passed over.
float WidgetLayout::GroupAlpha(size_t level) const {
    float alpha = 1;
    size_t at = level;
    for (; at != kNone; at = levels_[at].up) {
        const Level& l = levels_[at];
        if (l.groups && !CanvasGroup::MultiplyAlphasOn(*l.node, alpha)) return alpha;
        if (l.up == kNone) break;
    }
    // Groups above the canvas count too.
    for (const Node* n = levels_[at].node->Parent(); n && CanvasGroup::MultiplyAlphasOn(*n, alpha);
         n = n->Parent()) {
    }
    return alpha;
}

PixelRect WidgetLayout::ScreenRect(size_t i) {
    const Placed& p = widgets_[i];
    levels_[p.level].rect = &p.widget->rect();
    return RectOf(p.level);
}

Color WidgetLayout::DrawColor(size_t i) const {
    Color c = widgets_[i].widget->color;
    c.a *= widgets_[i].alpha;
    return c;
}

PixelRect WidgetLayout::RectOf(size_t at) {
    Level& l = levels_[at];
    if (l.laidOut) return l.screenRect;
    if (l.up == kNone) {
        l.screenRect = l.rect->ScreenRect();  // the canvas's own node: what lies above it as ever
    } else {
        // Rect::ParentRect: the parent's Rect, else the screen (or a world canvas's origin); a canvas
        // inside a world canvas lies around its own origin.
        const Root& canvas = canvases_[l.canvas];
        PixelRect parent;
        if (!(canvas.inWorld && l.ownCanvas) && levels_[l.up].rect)
            parent = RectOf(l.up);
        else if (!canvas.inWorld)
            parent = {Vec2(0),
                      Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()))};
        Level& again = levels_[at];
        again.screenRect = again.rect->ScreenRectIn(
            {parent, canvas.scale, canvas.inWorld, canvas.inWorld ? Vec3(1) : again.lossyScale});
    }
    levels_[at].laidOut = true;
    return levels_[at].screenRect;
}

}  // namespace engine
