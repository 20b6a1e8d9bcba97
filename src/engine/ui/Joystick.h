#pragma once

#include "engine/ui/Widget.h"

namespace engine {

class FieldBinder;

/// The on-screen stick: a finger that lands on its rectangle (which may be the whole screen) takes it,
/// and the offset of the finger from the stick's centre, over `handleRange` canvas pixels, is its
/// direction.
class Joystick : public Widget {
  public:
    static void Fields(FieldBinder& b);
    enum class Mode {
        Fixed,     // the centre is the middle of the rectangle
        Floating,  // the centre is where the finger landed
    };
    enum class Axes { Both, Horizontal, Vertical };

    Mode mode = Mode::Floating;
    Axes axes = Axes::Both;
    /// Canvas pixels of finger travel for a full deflection.
    float handleRange = 100;
    /// handleRange in screen pixels.
    float PixelRange() const;
    /// Share of the range, in [0, 1], within which the direction reads zero.
    float deadZone = 0;

    /// x right, y up; each component in [-1, 1] and the length at most 1. Zero while untouched and
    /// while the deflection is inside the dead zone.
    Vec2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    bool IsPressed() const { return pressed_; }
    /// The centre of the stick on screen while pressed (the middle of its rectangle otherwise).
    Vec2 Center() { return pressed_ ? center_ : rect().ScreenRect().Center(); }
    /// The handle's offset from the centre in screen pixels, as drawn: the direction times the range.
    Vec2 HandleOffset() const { return Direction() * PixelRange(); }

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override { offset_ = e.position - center_; }
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

  private:
    bool pressed_ = false;
    Vec2 center_{0};
    Vec2 offset_{0};
};

}  // namespace engine
