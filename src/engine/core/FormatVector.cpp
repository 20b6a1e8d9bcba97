/*
 * Gives ToText its vector forms, all built by one template that joins the components inside
 * parentheses.
 */
#include "engine/core/FormatVector.h"

#include <cstdio>

namespace engine {

namespace {

template <int N>
std::string Components(const glm::vec<N, float>& value) {
    std::string out = "(";
    char number[32];
    for (int i = 0; i < N; ++i) {
        std::snprintf(number, sizeof number, "%.2f", static_cast<double>(value[i]));
        if (i > 0) out += ", ";
        out += number;
    }
    return out + ")";
}

}  // namespace

// Being a specialization, this is chosen over the general stream-based ToText when Format converts
// a Vec2 argument.
template <>
std::string ToText<Vec2>(const Vec2& value) {
    return Components(value);
}

template <>
std::string ToText<Vec3>(const Vec3& value) {
    return Components(value);
}

template <>
std::string ToText<Vec4>(const Vec4& value) {
    return Components(value);
}

}  // namespace engine
