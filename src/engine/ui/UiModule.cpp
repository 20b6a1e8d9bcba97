/*
 * Keeps the lists of canvases, widgets and dispatchers that drawing and input share. Root canvases
 * are filtered and sorted, then their trees are walked parent first to give the draw order. Hit
 * testing reads that same order backwards, so what is drawn on top is hit first. The current
 * dispatcher asks HandlerAt where a press goes.
 */
#include "engine/ui/UiModule.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventDispatcher.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLayout.h"

namespace engine {

void UiModule::EarlyUpdate() {
    if (EventDispatcher* d = CurrentDispatcher(); d && d->IsActiveAndEnabled()) d->Process();
}

namespace {

// Keeps those of `canvases` that are enabled, on active nodes and not part of an outer canvas.
void KeepRootCanvases(std::vector<Canvas*>& canvases, bool worldSpace) {
    // True drops the canvas. The search for an outer canvas starts at the parent, so that a canvas
    // does not find itself.
    std::erase_if(canvases, [worldSpace](Canvas* c) {
        if (!c->IsActiveAndEnabled() || c->worldSpace != worldSpace) return true;
        Node* parent = c->node().Parent();
        return parent && parent->GetInParent<Canvas>();  // drawn with its outer canvas
    });
}

std::vector<Canvas*> RootCanvases(std::vector<Canvas*> canvases, bool worldSpace) {
    KeepRootCanvases(canvases, worldSpace);
    return canvases;
}

void CollectWidgets(Node& n, std::vector<Widget*>& out) {
    // An inactive node hides its whole subtree, while a disabled widget hides only itself and its
    // children are still visited.
    if (!n.ActiveSelf()) return;
    n.EachOf<Widget>([&out](Widget& w) {
        if (w.enabled()) out.push_back(&w);
        return true;
    });
    for (auto& child : n.Children()) CollectWidgets(*child, out);
}

// The root screen canvases in draw order.
std::vector<Canvas*> ScreenRoots(std::vector<Canvas*> canvases) {
    std::vector<Canvas*> roots = RootCanvases(std::move(canvases), false);
    // The sort must be stable: canvases of equal sortOrder keep the order they have in the
    // module's list.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

}  // namespace

std::vector<Widget*> UiModule::DrawList() const {
    std::vector<Widget*> out;
    for (Canvas* c : ScreenRoots(List<Canvas>().Live())) CollectWidgets(c->node(), out);
    return out;
}

void UiModule::DrawList(WidgetLayout& out) const {
    out.Clear();
    for (Canvas* c : ScreenRoots(List<Canvas>().Live())) out.Add(*c);
}

std::vector<Canvas*> UiModule::WorldCanvases() const {
    return RootCanvases(List<Canvas>().Live(), true);
}

void UiModule::WorldCanvases(std::vector<Canvas*>& out) const {
    List<Canvas>().Live(out);
    KeepRootCanvases(out, true);
}

std::vector<Widget*> UiModule::WidgetsOf(Canvas& canvas) {
    std::vector<Widget*> out;
    WidgetsOf(canvas, out);
    return out;
}

void UiModule::WidgetsOf(Canvas& canvas, std::vector<Widget*>& out) {
    // Clearing first lets a caller pass the same vector again without old widgets staying in it.
    out.clear();
    CollectWidgets(canvas.node(), out);
}

Widget* UiModule::RaycastAt(Vec2 screen) const {
    std::vector<Widget*> list = DrawList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Widget* w = *it;
        // The rectangle test comes last because ScreenRect lays out the node and its ancestors.
        if (w->raycastTarget && CanvasGroup::BlocksRaycastsAt(w->node()) &&
            w->rect().ScreenRect().Contains(screen))
            return w;
    }
    return nullptr;
}

Widget* UiModule::HandlerAt(Vec2 screen) const {
    Widget* hit = RaycastAt(screen);
    Widget* handler = nullptr;
    // A press on a raycast target inside a button climbs to the button, even where the target
    // sticks out of it. A hit with no handler above it gives null, and widgets lying under it are
    // not tried.
    for (Node* n = hit ? &hit->node() : nullptr; n && !handler; n = n->Parent())
        n->EachOf<Widget>([&handler](Widget& w) {
            if (w.HandlesPointer() && w.IsActiveAndEnabled()) handler = &w;
            return !handler;
        });
    return handler;
}

EventDispatcher* UiModule::CurrentDispatcher() const {
    std::vector<EventDispatcher*> live = List<EventDispatcher>().Live();
    // The list's last entry is the current dispatcher; when it leaves, the one before it takes
    // over.
    return live.empty() ? nullptr : live.back();
}

}  // namespace engine
