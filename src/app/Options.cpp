#include "app/Options.h"

#include <charconv>

namespace app {

namespace {

// The text after `flag`, which needs one; `what` says what it should be.
const std::string& ValueOf(const std::vector<std::string>& args, size_t& i, const char* what) {
    if (i + 1 >= args.size() || args[i + 1].starts_with("--")) throw UsageError(args[i] + " needs " + what);
    return args[++i];
}

template <class N>
N Number(const std::string& flag, const std::string& text, const char* what, N least) {
    N value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least)
        throw UsageError(flag + " needs " + what + ", not \"" + text + "\"");
    return value;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--seed") {
            o.seed = Number<uint64_t>(a, ValueOf(args, i, "a seed"), "a whole number", 0);
        } else if (a == "--frames") {
            o.frames = Number<long>(a, ValueOf(args, i, "a number of frames"),
                                    "a whole number of frames above 0", 1);
        } else if (a == "--screenshot") {
            o.screenshot = ValueOf(args, i, "a file name for the picture");
        } else if (a == "--size") {
            const std::string& text = ValueOf(args, i, "a size such as 720x1280");
            const size_t x = text.find('x');
            if (x == std::string::npos)
                throw UsageError(a + " needs a size such as 720x1280, not \"" + text + "\"");
            try {
                const char* what = "a side";
                o.width = Number<int>(a, text.substr(0, x), what, 16);
                o.height = Number<int>(a, text.substr(x + 1), what, 16);
                if (o.width > 8192 || o.height > 8192) throw UsageError(a);
            } catch (const UsageError&) {
                throw UsageError(a + " needs a size such as 720x1280 (16 to 8192 pixels a side), not \"" +
                                 text + "\"");
            }
        } else if (a.starts_with("-")) {
            throw UsageError("unknown flag " + a);
        } else {
            throw UsageError("unexpected argument \"" + a + "\"");
        }
    }
    return o;
}

std::string Usage() {
    return "Usage: skyblade [flags]\n"
           "Plays Skyblade in a window, or headless with the autoplay bot when there is no display\n"
           "(then a picture of the last frame goes to the user's data folder, or to --screenshot FILE).\n"
           "\n"
           "  --fullscreen         fill the screen\n"
           "  --size WxH           the window's (or picture's) size in pixels; 720x1280 by default\n"
           "  --mute               no sound this time (M in the game switches the sound and keeps it)\n"
           "  --bot                the autoplay bot plays\n"
           "  --seed S             the random numbers start from S\n"
           "  --frames N           play N frames of 1/60 s and stop, drawn offscreen without a display\n"
           "  --screenshot FILE    write the last frame drawn to FILE as a PNG\n"
           "  --help               this text\n";
}

}  // namespace app
