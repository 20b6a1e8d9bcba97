#include "engine/ui/UiModule.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventDispatcher.h"
#include "engine/ui/Widget.h"

namespace engine {

void UiModule::EarlyUpdate() {
    if (EventDispatcher* d = CurrentDispatcher(); d && d->IsActiveAndEnabled()) d->Process();
}

std::vector<Widget*> UiModule::DrawList() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : List<Canvas>().Live()) {
        if (!c->IsActiveAndEnabled()) continue;
        Node* parent = c->node().Parent();
        if (parent && parent->GetInParent<Canvas>()) continue;  // drawn with its outer canvas
        roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Widget*> out;
    auto visit = [&out](auto& self, Node& n) -> void {
        if (!n.ActiveSelf()) return;
        for (Widget* w : n.GetAll<Widget>())
            if (w->enabled()) out.push_back(w);
        for (auto& child : n.Children()) self(self, *child);
    };
    for (Canvas* c : roots) visit(visit, c->node());
    return out;
}

Widget* UiModule::RaycastAt(Vec2 screen) const {
    std::vector<Widget*> list = DrawList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Widget* w = *it;
        if (w->raycastTarget && CanvasGroup::BlocksRaycastsAt(w->node()) &&
            w->rect().ScreenRect().Contains(screen))
            return w;
    }
    return nullptr;
}

Widget* UiModule::HandlerAt(Vec2 screen) const {
    Widget* hit = RaycastAt(screen);
    for (Node* n = hit ? &hit->node() : nullptr; n; n = n->Parent())
        for (Widget* w : n->GetAll<Widget>())
            if (w->HandlesPointer() && w->IsActiveAndEnabled()) return w;
    return nullptr;
}

EventDispatcher* UiModule::CurrentDispatcher() const {
    std::vector<EventDispatcher*> live = List<EventDispatcher>().Live();
    return live.empty() ? nullptr : live.back();
}

}  // namespace engine
