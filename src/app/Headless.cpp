/*
 * Runs the game without a window, for the headless program and for the windowed game when it has
 * no display. Both ways build a HeadlessRun, let it finish and turn the result into an exit status
 * inside Guarded, so that an exception from the set-up or the play ends in a message. PlayHeadless
 * can then draw the last frame into a picture, for which the run must still exist.
 */
#include "app/Headless.h"

#include <exception>
#include <filesystem>
#include <iostream>

#include "app/ExitStatus.h"
#include "app/HeadlessOptions.h"
#include "app/HeadlessRun.h"
#include "app/Version.h"
#include "engine/data/Json.h"
#include "platform/Screenshot.h"

namespace app {

namespace {

// Runs `play`, which returns the exit status, turning what stops it into one and a line on `err`.
template <class Play>
int Guarded(const char* program, std::ostream& err, Play&& play) {
    // The status an exception leaves standing, as play then never gets to assign one; DataError
    // alone changes it to kBadInput.
    int status = kGameStopped;
    try {
        status = play();
    } catch (const engine::DataError& e) {
        err << program << ": bad data: " << e.what() << '\n';
        status = kBadInput;
    } catch (const std::exception& e) {
        err << program << ": the game stopped: " << e.what() << '\n';
    }
    return status;
}

}  // namespace

int RunHeadless(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    HeadlessOptions options;
    try {
        options = ParseHeadlessOptions(args);
    } catch (const UsageError& e) {
        err << "skyblade-headless: " << e.what() << "\n\n" << HeadlessUsage();
        return kBadInput;
    }
    if (options.help) {
        out << HeadlessUsage();
        return 0;
    }
    if (options.version) {
        out << VersionLine("skyblade-headless");
        return 0;
    }
    return Guarded("skyblade-headless", err, [&] {
        HeadlessRun run(options, out, err);
        run.Finish();
        return run.ProgressSaved() ? kPlayed : kNotSaved;
    });
}

int PlayHeadless(const HeadlessOptions& options, const std::string& picture,
                 [[maybe_unused]] bool pictureAsked) {
    return Guarded("skyblade", std::cerr, [&] {
        HeadlessRun run(options, std::cout);
        run.Finish();
        // An int, because the returns of this lambda must all deduce one type and the last one
        // mixes ExitStatus with int.
        const int played = run.ProgressSaved() ? kPlayed : kNotSaved;
        if (picture.empty()) return played;
        // A folder that cannot be made is left to show up as a picture that cannot be written.
        std::error_code ignored;
        if (std::filesystem::path(picture).has_parent_path())
            std::filesystem::create_directories(std::filesystem::path(picture).parent_path(), ignored);
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's driver keeps allocations past exit, which would fail a leak-checked run.
        std::cout << "No picture of the last frame: a sanitizer build leaves GL alone.\n";
        return played;
#else
        std::string error;
        if (render::ScreenshotOffscreen(run.Runner().App(), picture, error)) {
            std::cout << "The last frame: " << picture << '\n';
            return played;
        }
        // A picture asked for and not written is a failure; the usual one is a courtesy.
        if (!pictureAsked) {
            std::cout << "No picture of the last frame: " << error << '\n';
            return played;
        }
        std::cerr << "skyblade: no picture of the last frame: " << error << '\n';
        // A save that failed keeps its own status: 4 stays 4, and only 0 becomes 1.
        return played == kPlayed ? kGameStopped : played;
#endif
    });
}

}  // namespace app
