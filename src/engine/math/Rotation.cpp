#include "engine/math/Rotation.h"

#include <cmath>

namespace engine {

Quat LookRotation(Vec3 forward, Vec3 up) {
    float length = glm::length(forward);
    if (length < 1e-6f) return IdentityQuat();
    Vec3 f = forward / length;
    Vec3 right = glm::cross(up, f);
    if (glm::length(right) < 1e-6f) right = glm::cross(std::abs(f.y) < 0.99f ? kUp : kForward, f);
    right = glm::normalize(right);
    Vec3 u = glm::cross(f, right);
    glm::mat3 basis(right, u, f);  // columns: x, y, z
    return glm::normalize(glm::quat_cast(basis));
}

}  // namespace engine
