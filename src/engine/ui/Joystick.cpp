/*
 * Turns the finger's offset from a centre, in screen pixels, into a direction. The pointer hooks
 * store the offset, and Direction works out the result from it on every call.
 */
#include "engine/ui/Joystick.h"

#include "engine/data/FieldBinder.h"
#include "engine/ui/Canvas.h"

namespace engine {

float Joystick::PixelRange() const {
    return handleRange * CanvasScaleAt(node());
}

Vec2 Joystick::Direction() const {
    const float range = PixelRange();
    if (!pressed_ || range <= 0) return Vec2(0);
    Vec2 d = offset_ / range;
    if (axes == Axes::Horizontal) d.y = 0;
    if (axes == Axes::Vertical) d.x = 0;
    float length = glm::length(d);
    if (length <= deadZone || length == 0) return Vec2(0);
    // With a range of 100, an offset of (30, 40) gives (0.3, 0.4), and (300, 400) is cut to (0.6,
    // 0.8).
    return length > 1 ? d / length : d;
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    pressed_ = true;
    center_ = mode == Mode::Floating ? e.position : rect().ScreenRect().Center();
    offset_ = e.position - center_;
}

void Joystick::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    offset_ = Vec2(0);
}

// The dispatcher drops a disabled widget without calling OnPointerUp, so the stick must let go by
// itself.
void Joystick::OnDisable() {
    pressed_ = false;
    offset_ = Vec2(0);
}

void Joystick::Fields(FieldBinder& b) {
    Widget::Fields(b);
    b.Field("mode", &Joystick::mode, {"Fixed", "Floating"});
    b.Field("axes", &Joystick::axes, {"Both", "Horizontal", "Vertical"});
    b.Field("handleRange", &Joystick::handleRange);
    b.Field("deadZone", &Joystick::deadZone);
}

}  // namespace engine
