#include "app/Flags.h"

namespace app {

std::vector<std::string> SplitFlagValues(const std::vector<std::string>& args) {
    std::vector<std::string> split;
    for (const std::string& a : args) {
        const size_t equals = a.find('=');
        if (a.starts_with("--") && equals != std::string::npos) {
            split.push_back(a.substr(0, equals));
            split.push_back(a.substr(equals + 1));
        } else {
            split.push_back(a);
        }
    }
    return split;
}

const std::string& FlagValue(const std::vector<std::string>& args, size_t& i, const char* what) {
    if (i + 1 >= args.size() || args[i + 1].starts_with("--")) throw UsageError(args[i] + " needs " + what);
    // An empty value would quietly mean the default: a folder or file left out by mistake.
    if (args[i + 1].empty()) throw UsageError(args[i] + " needs " + what + ", not an empty one");
    return args[++i];
}

}  // namespace app
