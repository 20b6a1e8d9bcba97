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

/// Replaces "{0}", "{1}", … in `pattern` with the arguments as text ("Level {0}").
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return FormatWith(pattern, {ToText(args)...});
}

}  // namespace engine
