/*
 * Builds, compares, blends and converts rotations held as unit quaternions. Angle, RotateTowards
 * and SlerpUnclamped share one threshold for rotations that count as equal, and Slerp only adds a
 * clamp to SlerpUnclamped. Since q and -q are the same rotation, Angle takes the absolute dot and
 * the blends flip b when the dot is negative. ToEuler undoes the order used by FromEuler, and Yaw
 * reads its y.
 */
#include "engine/math/Rotation.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The dot of two unit quaternions is the cosine of half the angle between them, so this threshold
// is an angle of about 0.16 degrees.
constexpr float kEqualDot = 1.0f - 0.000001f;

float Degrees(float radians) {
    return radians * 57.29577951308232f;
}
}  // namespace

Quat LookRotation(Vec3 forward, Vec3 up) {
    float length = glm::length(forward);
    if (length < 1e-6f) return IdentityQuat();
    Vec3 f = forward / length;
    Vec3 right = glm::cross(up, f);
    // An `up` parallel to f leaves no direction for right. kUp steps in, unless f is itself nearly
    // vertical, where kForward does.
    if (glm::length(right) < 1e-6f) right = glm::cross(std::abs(f.y) < 0.99f ? kUp : kForward, f);
    right = glm::normalize(right);
    Vec3 u = glm::cross(f, right);
    glm::mat3 basis(right, u, f);  // columns: x, y, z
    return glm::normalize(glm::quat_cast(basis));
}

float Angle(Quat a, Quat b) {
    float dot = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return dot > kEqualDot ? 0.0f : Degrees(2.0f * std::acos(dot));
}

Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids a division by zero and lets repeated steps land exactly on `to`. Otherwise an angle
    // of 90 with a limit of 30 blends by a third.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
    float dot = glm::dot(a, b);
    if (dot < 0) {  // the other sign of b is the same rotation on the shorter arc
        b = -b;
        dot = -dot;
    }
    // The sine below would be close to 0 as a divisor; over so small an arc a straight blend
    // serves as well.
    if (dot > kEqualDot) return glm::normalize(a * (1 - t) + b * t);
    float theta = std::acos(std::min(dot, 1.0f));
    float s = std::sin(theta);
    return glm::normalize(a * (std::sin((1 - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

Quat Slerp(Quat a, Quat b, float t) {
    return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quat NLerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(a, b) < 0) b = -b;
    Quat q = a * (1 - t) + b * t;
    return glm::length(q) < 1e-9f ? a : glm::normalize(q);
}

Quat FromEuler(Vec3 degrees) {
    Vec3 e = glm::radians(degrees);
    return glm::normalize(glm::angleAxis(e.y, kUp) * glm::angleAxis(e.x, kRight) *
                          glm::angleAxis(e.z, kForward));
}

Vec3 ToEuler(Quat q) {
    // The matrix is Ry·Rx·Rz; m[column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the element slightly past 1, where asin would give NaN.
    float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: z is folded into y
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(Degrees(x)), Wrap360(Degrees(y)), Wrap360(Degrees(z))};
}

float Yaw(Quat q) {
    return ToEuler(q).y;
}

float Remainder(float a, float b) {
    return std::fmod(a, b);
}

float Wrap360(float degrees) {
    // fmod keeps the sign of its input: -370 gives -10, which the next line turns into 350.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;  // a tiny negative remainder rounds up to 360
}

}  // namespace engine
