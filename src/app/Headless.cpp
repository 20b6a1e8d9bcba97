#include "app/Headless.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/Autoplay.h"
#include "app/GameRunner.h"
#include "engine/data/Json.h"
#include "render/Screenshot.h"

namespace app {

namespace {

// Only when a picture is asked for: otherwise the run stays free of any GL.
void WriteLastFrame(engine::App& app, const std::string& path) {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's driver keeps allocations past exit, which would fail a leak-checked run.
    std::puts("No picture of the last frame: a sanitizer build leaves GL alone.");
    return;
#endif
    std::error_code ignored;
    if (std::filesystem::path(path).has_parent_path())
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::string error;
    if (render::ScreenshotOffscreen(app, path, error))
        std::printf("The last frame: %s\n", path.c_str());
    else
        std::printf("No picture of the last frame: %s\n", error.c_str());
}

}  // namespace

int PlayHeadless(float seconds, const std::string& picture, const std::function<void()>& beforeBoot) {
    try {
        GameRunner runner(beforeBoot);
        Autoplay bot;
        const float dt = 1.0f / 60.0f;
        const long frames = static_cast<long>(seconds * 60);
        std::string last;
        std::printf("Skyblade, headless: the autoplay bot plays for %.0f s of game time.\n",
                    static_cast<double>(seconds));
        for (long frame = 0; frame < frames; ++frame) {
            bot.Drive(frame);
            runner.Frame(dt);
            std::string now = runner.Describe();
            std::string fighter = runner.DescribeFighter();
            // a line at every change of scene or state, and once a second while the fighter orbits
            if (now != last || (!fighter.empty() && (frame + 1) % 60 == 0)) {
                std::printf("%7.2f s  %s%s%s\n", static_cast<double>(frame + 1) * dt, now.c_str(),
                            fighter.empty() ? "" : "  ", fighter.c_str());
                last = now;
            }
        }
        std::printf("After %.0f s: %s.\n", static_cast<double>(seconds), last.c_str());
        if (!picture.empty()) WriteLastFrame(runner.App(), picture);
        return 0;
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "bad game data: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the game stopped: %s\n", e.what());
        return 1;
    }
}

}  // namespace app
