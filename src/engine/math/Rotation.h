#pragma once

#include "engine/math/Types.h"

namespace engine {

/// The rotation whose +z points along `forward` and whose +y is as close to `up` as it can be.
/// A zero `forward` gives the identity; `forward` parallel to `up` picks another up.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

/// The angle between two rotations in degrees, in [0, 180]; 0 when |dot| exceeds 0.999999.
float Angle(Quat a, Quat b);

/// Turns `from` towards `to` by at most `maxDegreesDelta` along the shortest arc: `to` itself when
/// the two are (almost) equal, else the spherical blend by maxDegreesDelta / angle, capped at 1.
Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta);

/// Spherical blend along the shortest arc; `t` is clamped to [0, 1].
Quat Slerp(Quat a, Quat b, float t);
/// Spherical blend along the shortest arc, `t` not clamped.
Quat SlerpUnclamped(Quat a, Quat b, float t);
/// Normalised linear blend along the shortest arc; `t` is clamped to [0, 1].
Quat NLerp(Quat a, Quat b, float t);

/// Euler degrees applied z first, then x, then y (the engine's order).
Quat FromEuler(Vec3 degrees);
/// The Euler degrees of `q` in that order, each in [0, 360); x is within 90 of 0 or 360.
Vec3 ToEuler(Quat q);
/// The turn of `q` about the world's vertical axis, in degrees in [0, 360).
float Yaw(Quat q);

/// The remainder of a / b with the sign of the dividend (-370 rem 360 = -10); NaN when b is 0.
float Remainder(float a, float b);
/// `degrees` wrapped into [0, 360).
float Wrap360(float degrees);

}  // namespace engine
