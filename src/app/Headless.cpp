#include "app/Headless.h"

#include <cstdio>
#include <exception>
#include <string>

#include "app/Autoplay.h"
#include "app/GameRunner.h"
#include "engine/data/Json.h"

namespace app {

int PlayHeadless(float seconds) {
    try {
        GameRunner runner;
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
            if (now != last) {
                std::printf("%7.2f s  %s\n", static_cast<double>(frame + 1) * dt, now.c_str());
                last = now;
            }
        }
        std::printf("After %.0f s: %s.\n", static_cast<double>(seconds), last.c_str());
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
