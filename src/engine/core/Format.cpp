/*
 * Turns values into text: FormatFixed rounds and prints one float, while FormatWith puts arguments
 * already converted to text into a pattern in a single pass.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

namespace engine {

std::string FormatFixed(float value, int decimals) {
    assert(decimals >= 0 && decimals <= 9);
    // Where NDEBUG removes the assert, this still bounds the precision.
    decimals = std::clamp(decimals, 0, 9);
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Rounded here rather than by printf, which breaks exact ties towards even digits.
    const double scale = std::pow(10.0, decimals);
    // For 0.125 and 2 decimals, 12.5 rounds to 13 and gives 0.13.
    double rounded = std::round(static_cast<double>(value) * scale) / scale;
    rounded += 0.0;  // -0 prints as 0
    // The largest float has 39 digits before the point; with sign, point and 9 decimals that is 50
    // characters.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
    return text;
}

std::string FormatWith(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view digits = pattern.substr(i + 1, close - i - 1);
                bool numeric = digits.find_first_not_of("0123456789") == std::string_view::npos;
                if (numeric) {
                    size_t index = std::stoul(std::string(digits));
                    if (index < args.size()) {
                        out += args[index];
                        // The loop's own step then passes the brace; inserted text is not searched
                        // for placeholders.
                        i = close;
                        continue;
                    }
                }
            }
        }
        // Braces that name no argument, such as "{}", "{x}" or "{2}" with two arguments, stay in
        // the output as written.
        out += pattern[i];
    }
    return out;
}

}  // namespace engine
