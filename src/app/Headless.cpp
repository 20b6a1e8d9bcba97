#include "app/Headless.h"

#include <exception>
#include <filesystem>
#include <iostream>

#include "app/HeadlessOptions.h"
#include "app/HeadlessRun.h"
#include "app/Version.h"
#include "engine/data/Json.h"
#include "render/Screenshot.h"

namespace app {

namespace {

// Runs `play`, turning what stops it into the exit status and a line on `err`.
template <class Play>
int Guarded(const char* program, std::ostream& err, Play&& play) {
    try {
        play();
        return 0;
    } catch (const engine::DataError& e) {
        err << program << ": bad data: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        err << program << ": the game stopped: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace

int RunHeadless(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    HeadlessOptions options;
    try {
        options = ParseHeadlessOptions(args);
    } catch (const UsageError& e) {
        err << "skyblade-headless: " << e.what() << "\n\n" << HeadlessUsage();
        return 2;
    }
    if (options.help) {
        out << HeadlessUsage();
        return 0;
    }
    if (options.version) {
        out << VersionLine("skyblade-headless");
        return 0;
    }
    return Guarded("skyblade-headless", err, [&] { HeadlessRun(options, out).Finish(); });
}

int PlayHeadless(const std::string& picture, std::optional<uint64_t> seed, bool trace) {
    return Guarded("skyblade", std::cerr, [&] {
        HeadlessOptions options;
        options.seed = seed;
        options.trace = trace;
        HeadlessRun run(options, std::cout);
        run.Finish();
        if (picture.empty()) return;
        std::error_code ignored;
        if (std::filesystem::path(picture).has_parent_path())
            std::filesystem::create_directories(std::filesystem::path(picture).parent_path(), ignored);
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's driver keeps allocations past exit, which would fail a leak-checked run.
        std::cout << "No picture of the last frame: a sanitizer build leaves GL alone.\n";
#else
        std::string error;
        if (render::ScreenshotOffscreen(run.Runner().App(), picture, error))
            std::cout << "The last frame: " << picture << '\n';
        else
            std::cout << "No picture of the last frame: " << error << '\n';
#endif
    });
}

}  // namespace app
