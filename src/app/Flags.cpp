#include "app/Flags.h"

namespace app {

const std::string& FlagValue(const std::vector<std::string>& args, size_t& i, const char* what) {
    if (i + 1 >= args.size() || args[i + 1].starts_with("--")) throw UsageError(args[i] + " needs " + what);
    return args[++i];
}

}  // namespace app
