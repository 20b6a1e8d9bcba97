/*
 * Turns the game's command line into Options and holds the help text that describes it. The
 * arguments are first split so that --flag=VALUE and --flag VALUE read alike, then taken from left
 * to right in one pass. Every mistake leaves as a UsageError, so a caller gets either complete
 * options or none.
 */
#include "app/Options.h"

#include "app/ExitStatus.h"

namespace app {

// A flag given twice keeps its last value. Help and version do not stop the pass, so a mistake
// after --help is still an error.
Options ParseOptions(const std::vector<std::string>& given) {
    const std::vector<std::string> args = SplitFlagValues(given);
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--data") {
            // The index goes along with the arguments because the value is an item of its own,
            // which the loop must not read as the next flag.
            o.data = FlagValue(args, i, "a data folder");
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--save") {
            o.save = FlagValue(args, i, "a folder for the save");
        } else if (a == "--seed") {
            o.seed = FlagNumber<uint64_t>(a, FlagValue(args, i, "a seed"), "a whole number", 0);
        } else if (a == "--frames") {
            // The last argument is the lowest number accepted, so --frames 0 is refused; playing
            // without a limit means leaving the flag out.
            o.frames = FlagNumber<long>(a, FlagValue(args, i, "a number of frames"),
                                        "a whole number of frames above 0", 1);
        } else if (a == "--screenshot") {
            o.screenshot = FlagValue(args, i, "a file name for the picture");
        } else if (a == "--size") {
            const std::string& text = FlagValue(args, i, "a size such as 720x1280");
            // Splits at the first x: "720x1280" gives 720 and 1280. A capital X is not a
            // separator.
            const size_t x = text.find('x');
            if (x == std::string::npos)
                throw UsageError(a + " needs a size such as 720x1280, not \"" + text + "\"");
            // Whatever is wrong with either side, the catch below replaces the message with one
            // that shows the whole size as typed. The bare error for a side above 8192 exists only
            // to get there: 8192x8192 passes and 720x9000 does not.
            try {
                const char* what = "a side";
                o.width = FlagNumber<int>(a, text.substr(0, x), what, 16);
                o.height = FlagNumber<int>(a, text.substr(x + 1), what, 16);
                if (o.width > 8192 || o.height > 8192) throw UsageError(a);
            } catch (const UsageError&) {
                throw UsageError(a + " needs a size such as 720x1280 (16 to 8192 pixels a side), not \"" +
                                 text + "\"");
            }
        } else if (a.starts_with("-")) {
            // Must stay after the known flags, since they start with a dash too. A lone "-" also
            // ends up here.
            throw UsageError("unknown flag " + a);
        } else {
            throw UsageError("unexpected argument \"" + a + "\"");
        }
    }
    return o;
}

// Kept by hand beside the parser: a new flag, or another default size in Options, has to be
// changed here as well. The exit statuses come from ExitStatusHelp().
std::string Usage() {
    return "Usage: skyblade [flags]\n"
           "Plays Skyblade in a window, or headless with the autoplay bot when there is no display\n"
           "(then a picture of the last frame goes to the user's data folder, or to --screenshot FILE).\n"
           "\n"
           "  --fullscreen         fill the screen\n"
           "  --size WxH           the window's (or picture's) size in pixels; 720x1280 by default\n"
           "  --mute               no sound this time (M in the game switches the sound and keeps it)\n"
           "  --bot                the autoplay bot plays, on a save of its own\n"
           "  --save DIR           play from the save in DIR (default: the player's own; the bot's\n"
           "                       and a run without a display start a save of their own)\n"
           "  --seed S             the random numbers start from S\n"
           "  --trace              when it plays headless: a line at every change of scene or game\n"
           "                       state, and every 60 frames the fighter's position on its orbit\n"
           "  --frames N           play N frames of 1/60 s and stop, drawn offscreen without a display\n"
           "  --screenshot FILE    write the last frame drawn to FILE as a PNG\n"
           "  --log                the engine log on the terminal instead of its file\n"
           "  --data DIR           play the designer data in DIR\n"
           "  --version            the game's version\n"
           "  --help               this text\n"
           "Every flag with a value takes it as --flag VALUE or --flag=VALUE.\n"
           "\n" +
           ExitStatusHelp();
}

}  // namespace app
