#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// World space is left-handed: +x right, +y up, +z forward.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

inline constexpr float kPi = 3.14159265358979f;

// The vector operations, under the engine's name, so that gameplay names the engine's maths and never the
// library beneath it.
using glm::angleAxis;
using glm::cross;
using glm::distance;
using glm::dot;
using glm::length;
using glm::mix;
using glm::normalize;
using glm::radians;

inline Quat IdentityQuat() {
    return Quat(1, 0, 0, 0);
}

/// `v` made unit length, or zero when it is too short to have a direction (a length of 0.00001 or less):
/// the direction between two points that may coincide.
inline Vec3 NormalizedOrZero(Vec3 v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : Vec3(0);
}

}  // namespace engine
