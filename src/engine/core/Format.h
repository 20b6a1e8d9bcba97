#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string FormatWith(std::string_view pattern, const std::vector<std::string>& args);

template <class T>
std::string ToText(const T& value) {
    if constexpr (std::is_convertible_v<T, std::string_view>) {
        return std::string(value);
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

/// `value` with exactly `decimals` digits after the point (0 to 9), halves rounded away from zero:
/// 0.125 → "0.13", -0.5 → "-0.50"; a value that rounds to zero has no sign ("0.00" for -0.001).
/// Not-a-number and infinities read "NaN", "Infinity" and "-Infinity".
std::string FormatFixed(float value, int decimals);

/// Replaces "{0}", "{1}", … in `pattern` with the arguments as text ("Level {0}").
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return FormatWith(pattern, {ToText(args)...});
}

}  // namespace engine
