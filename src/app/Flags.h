#pragma once

#include <charconv>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

/// A command line the program does not take; the message names the flag or value at fault.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The command line with each `--flag=value` split into `--flag` and `value`, so that every flag takes
/// its value either way.
std::vector<std::string> SplitFlagValues(const std::vector<std::string>& args);

/// The text after the flag at `i`, which needs one (`what` says what it should be); `i` moves onto it. An
/// empty value is a UsageError.
const std::string& FlagValue(const std::vector<std::string>& args, size_t& i, const char* what);

/// `text` read whole as a number of at least `least`, else a UsageError naming `flag` and `what`.
template <class N>
N FlagNumber(const std::string& flag, const std::string& text, const char* what, N least) {
    N value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least)
        throw UsageError(flag + " needs " + what + ", not \"" + text + "\"");
    return value;
}

}  // namespace app
