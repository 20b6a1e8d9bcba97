#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/Rect.h"

namespace engine {

class FieldBinder;

/// Where the primary pointer is, for a widget's pointer hooks (screen pixels, y up).
struct PointerEvent {
    Vec2 position{0};
    Vec2 pressPosition{0};
};

/// Base of the drawn UI elements: a colour, whether the pointer can hit it, and the pointer hooks that
/// the EventDispatcher calls on the widget that took a press. Its layout is the node's Rect, added on
/// first use.
class Widget : public Behaviour {
  public:
    /// Designer fields of every widget: color, raycastTarget, interactable.
    static void Fields(FieldBinder& b);
    Color color = Color::White();
    /// Whether the pointer can land on it (and so not on what lies under it).
    bool raycastTarget = true;
    /// Off: it takes presses but does not act on them (a greyed-out button).
    bool interactable = true;

    Rect& rect();
    /// The colour as drawn: its alpha times the canvas groups' above it.
    Color DrawColor() const;
    /// Interactable, and no canvas group above it turns input off.
    bool IsInteractable() const;

    /// Whether this widget takes the presses that land on it or on widgets below it in its subtree
    /// (buttons, sliders, joysticks); other widgets only block the pointer.
    virtual bool HandlesPointer() const { return false; }
    virtual void OnPointerDown(const PointerEvent& e) { (void)e; }
    /// Every frame while the press it took is held.
    virtual void OnDrag(const PointerEvent& e) { (void)e; }
    virtual void OnPointerUp(const PointerEvent& e) { (void)e; }
    /// Released over the widget that took the press.
    virtual void OnPointerClick(const PointerEvent& e) { (void)e; }

  private:
    Ref<Rect> rect_;
};

}  // namespace engine
