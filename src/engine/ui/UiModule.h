#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/ModuleMembers.h"
#include "engine/math/Types.h"

namespace engine {

class Canvas;
class EventDispatcher;
class Widget;
class WidgetLayout;

/// The UI's engine service: the enabled canvases and event dispatchers. In its early update (after a
/// scene load, before physics and Update) the current dispatcher routes the pointer, so that
/// behaviours read this frame's widget state in their Update. Canvases and dispatchers join and leave it
/// themselves as they are enabled and disabled.
class UiModule : public Module, public Members<Canvas, EventDispatcher> {
  public:
    void EarlyUpdate() override;

    /// Active, enabled widgets of the screen canvases in draw order (canvases by sort order, then tree
    /// order): the backend draws them in this order and the pointer hits the last one first. Valid until
    /// the tree changes.
    std::vector<Widget*> DrawList() const;
    /// The same laid out for drawing, into `out`.
    void DrawList(WidgetLayout& out) const;
    /// The enabled root world canvases, in enable order; valid until the tree changes.
    std::vector<Canvas*> WorldCanvases() const;
    /// The same into `out`, reusing its memory.
    void WorldCanvases(std::vector<Canvas*>& out) const;
    /// Active, enabled widgets under `canvas` in tree order.
    static std::vector<Widget*> WidgetsOf(Canvas& canvas);
    static void WidgetsOf(Canvas& canvas, std::vector<Widget*>& out);
    /// The topmost raycast target under `screen`, or null.
    Widget* RaycastAt(Vec2 screen) const;
    /// The widget that takes a press at `screen`: the topmost target itself or the nearest widget above
    /// it that handles presses; null when the target is only a blocker or nothing is hit.
    Widget* HandlerAt(Vec2 screen) const;
    /// The dispatcher enabled last that is still enabled, or null.
    EventDispatcher* CurrentDispatcher() const;
};

}  // namespace engine
