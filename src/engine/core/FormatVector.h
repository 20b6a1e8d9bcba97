#pragma once

#include <string>

#include "engine/core/Format.h"
#include "engine/math/Types.h"

namespace engine {

// Vectors as text, as the engine prints them everywhere: each component with two decimals,
// "(1.00, -2.50, 3.00)". Include this beside Format.h wherever a vector is formatted.
template <>
std::string ToText<Vec2>(const Vec2& value);
template <>
std::string ToText<Vec3>(const Vec3& value);
template <>
std::string ToText<Vec4>(const Vec4& value);

}  // namespace engine
