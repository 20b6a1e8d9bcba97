/*
 * Turns the headless game's command line into HeadlessOptions and supplies its usage text. The
 * parser first splits --flag=value into two words, then walks the list once, with FlagValue moving
 * the index onto each value it takes. The finger is chosen and clashes are checked only after the
 * walk, so the order of the flags does not matter. A bad line throws UsageError, which RunHeadless
 * prints above the usage.
 */
#include "app/HeadlessOptions.h"

#include "app/ExitStatus.h"

namespace app {

namespace {

// Called once the finger is settled. --levels, --frames, --data, --trace and --log may still go
// with --replay.
void CheckTogether(const HeadlessOptions& o, bool fingerChosen, bool novice, bool save) {
    if (o.finger == Finger::Replay && (fingerChosen || novice || o.seed || save || !o.record.empty()))
        throw UsageError(
            "--replay plays a recorded run as it was: it takes no --bot, --idle, --novice, --seed, --save "
            "or --record");
    if (o.finger == Finger::Idle && novice) throw UsageError("--novice is a way the bot plays, not --idle");
}

}  // namespace

HeadlessOptions ParseHeadlessOptions(const std::vector<std::string>& given) {
    const std::vector<std::string> args = SplitFlagValues(given);
    HeadlessOptions o;
    bool bot = false, idle = false, save = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // A reference to the flag's own text, so errors still name the flag after FlagValue has
        // moved i onto the value.
        const std::string& a = args[i];
        // Only noted here: the walk goes on, so --help with an unknown flag after it is still an
        // error.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--bot") {
            bot = true;
        } else if (a == "--idle") {
            idle = true;
        } else if (a == "--novice") {
            o.novice = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--levels") {
            // A flag given twice keeps its last value. 0, 3x and a number too large for int are
            // all refused.
            o.levels =
                FlagNumber<int>(a, FlagValue(args, i, "a number of levels"), "a whole number above 0", 1);
        } else if (a == "--frames") {
            o.frames =
                FlagNumber<long>(a, FlagValue(args, i, "a number of frames"), "a whole number above 0", 1);
        } else if (a == "--seed") {
            // -1 gets past FlagValue, which stops only at a leading --, but it does not read as an
            // unsigned number and is refused here.
            o.seed = FlagNumber<uint64_t>(a, FlagValue(args, i, "a seed"), "a whole number from 0", 0);
        } else if (a == "--data") {
            o.data = FlagValue(args, i, "a data folder");
        } else if (a == "--save") {
            o.save = FlagValue(args, i, "a folder for the save");
            save = true;
        } else if (a == "--record") {
            o.record = FlagValue(args, i, "a file to write the input to");
        } else if (a == "--replay") {
            o.replay = FlagValue(args, i, "a recorded input file");
        } else if (a.starts_with("-")) {
            throw UsageError("unknown flag " + a);
        } else {
            throw UsageError("unexpected argument \"" + a + "\"");
        }
    }
    // The bot is the default, so its flag is kept only to catch clashes with --idle and --replay.
    if (bot && idle) throw UsageError("--bot and --idle: one finger at a time");
    if (idle) o.finger = Finger::Idle;
    // FlagValue refuses an empty value, so a name here means --replay was given. It may overwrite
    // Idle, which is why CheckTogether is told of --bot and --idle separately.
    if (!o.replay.empty()) o.finger = Finger::Replay;
    CheckTogether(o, bot || idle, o.novice, save);
    return o;
}

// A flag added to the walk above needs its own line here.
std::string HeadlessUsage() {
    return "Usage: skyblade-headless [flags]\n"
           "Plays Skyblade without a window and prints one line per level played to its end\n"
           "(\"level 3 (Level03): won in 41.2 s, 9 strikes, 2 parts severed, 2 dodges\"), then a summary.\n"
           "\n"
           "  --bot            the autoplay bot plays (the default)\n"
           "  --novice         the bot plays like a new player: late, with slow shaky drags and frequent\n"
           "                   lifts of the finger, blind to wind-ups\n"
           "  --idle           tap through the start and the intro, then leave the fighter be\n"
           "  --levels N       play N levels to their end (default: as many as the level list holds)\n"
           "  --frames N       stop after N frames of 1/60 s (default: five minutes of play a level)\n"
           "  --seed S         start the random numbers from S (default 0)\n"
           "  --save DIR       play from the save in DIR (default: a save of the run's own, from the start)\n"
           "  --data DIR       play the designer data in DIR\n"
           "  --record FILE    write each frame's input to FILE as JSON lines\n"
           "  --replay FILE    play the input recorded in FILE instead of the bot, from its seed and level\n"
           "  --trace          every 60 frames: the frame, the state, the fighter and a hash of the world\n"
           "  --log            print the engine log among these lines\n"
           "  --version        the game's version\n"
           "  --help           this text\n"
           "Every flag with a value takes it as --flag VALUE or --flag=VALUE.\n"
           "\n" +
           ExitStatusHelp();
}

}  // namespace app
