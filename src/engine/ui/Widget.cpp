/*
 * Gives widgets their layout rectangle on demand and combines their own colour and input switch
 * with those of the canvas groups above.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

Rect& Widget::rect() {
    // An existing Rect is preferred, and one is added only when the node has none.
    if (!rect_) rect_ = Ref<Rect>(node().Get<Rect>());
    if (!rect_) rect_ = Ref<Rect>(node().Add<Rect>());
    return *rect_;
}

Color Widget::DrawColor() const {
    Color c = color;
    // Only the copy is changed: alpha 0.5 under groups that come to 0.5 draws at 0.25.
    c.a *= CanvasGroup::AlphaAt(node());
    return c;
}

bool Widget::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(node());
}

void Widget::Fields(FieldBinder& b) {
    b.Field("color", &Widget::color);
    b.Field("raycastTarget", &Widget::raycastTarget);
    b.Field("interactable", &Widget::interactable);
}

}  // namespace engine
