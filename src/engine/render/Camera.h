#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ModuleMembers.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace engine {

class FieldBinder;
class Graphics;

/// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A perspective camera looking along its node's +z with its +y up, drawing into the whole screen
/// (Screen::Width × Screen::Height pixels). Screen points are in pixels from the bottom-left corner.
class Camera : public Behaviour {
  public:
    /// Vertical field of view in degrees.
    static void Fields(FieldBinder& b);
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    /// Cameras with a higher depth draw later (on top).
    int depth = 0;

    /// The main camera: the first enabled camera on an active node tagged "MainCamera", else the
    /// first enabled one; null when there is none.
    static Camera* Main();

    /// World to camera space (left-handed: +x right, +y up, +z forward).
    Mat4 ViewMatrix() const;
    /// Camera to clip space, left-handed, depth mapped to [-1, 1] (OpenGL's convention).
    Mat4 ProjectionMatrix() const;

    /// `world` on screen: x and y in pixels from the bottom-left, z its distance in front of the camera
    /// along the view direction in world units (negative behind the camera, where x and y are mirrored).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// The ray from the camera through pixel (x, y) (z ignored), starting on the near plane.
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const { return ScreenPointToRay(Vec3(screen, 0)); }
    /// The world point at pixel (x, y) and `z` world units in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    ModuleLink<Graphics> graphics_;
};

}  // namespace engine
