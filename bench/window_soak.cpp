// The game's memory over a long run: the bot plays for many frames in each of the two ways the game
// draws, and the peak resident memory after the first stretch is set against the peak at the end.
//
//   picture  a hidden window, each frame drawn into a framebuffer of the game's own (as --frames)
//   window   a shown window, each frame swapped onto it (as the game played in a window)
//
// Each way runs in a child process of its own, so that the peak of one does not hide the other's.
// Without a display the window is SDL's offscreen one; under an X server (xvfb-run) it is a real one.
//
//   window_soak [FRAMES [EARLY]]      10000 and 1000 frames unless told
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/GameRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UiModule.h"
#include "platform/Framebuffer.h"
#include "platform/GlRenderer.h"
#include "platform/Window.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 720, kHeight = 1280;

long PeakKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

// One run in the child: prints the two peaks on one line; exit status 0 when it could play.
int Soak(bool swapped, long frames, long early) {
    if (!HasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::string error;
    std::unique_ptr<render::Window> window = render::Window::Open(
        {.width = kWidth, .height = kHeight, .hidden = !swapped, .vsync = false, .allowOffscreen = true},
        error);
    if (!window) {
        std::printf("no window: %s\n", error.c_str());
        return 1;
    }
    const fs::path prefs = fs::temp_directory_path() / ("skyblade-soak-" + std::to_string(::getpid()));
    app::GameRunner game([&] {
        engine::Log::SetSink([](const std::string&) {});  // the game's own lines, not wanted here
        engine::Prefs::SetDirectory(prefs.string());
        engine::Random::Reset(5);
        if (!swapped) engine::Screen::SetSize(kWidth, kHeight);
    });
    render::GlRenderer renderer;
    std::unique_ptr<render::Framebuffer> target;
    if (!swapped) target = std::make_unique<render::Framebuffer>(kWidth, kHeight);
    app::Autoplay bot;
    long peakEarly = 0;
    for (long frame = 0; frame < frames; ++frame) {
        if (swapped) window->PollEvents();
        bot.Drive(frame);
        game.Frame(1.0f / 60);
        if (target) target->Bind();
        renderer.Draw(game.App().Get<engine::Graphics>(), game.App().Get<engine::UiModule>());
        if (swapped) window->Swap();
        if (frame + 1 == early) peakEarly = PeakKib();
    }
    const long peakEnd = PeakKib();
    std::printf("%-8s %-10s peak after %5ld frames %7.1f MB, after %5ld frames %7.1f MB: %+.1f%%  (%s)\n",
                swapped ? "window" : "picture", window->Driver().c_str(), early, peakEarly / 1024.0, frames,
                peakEnd / 1024.0, 100.0 * (peakEnd - peakEarly) / std::max(peakEarly, 1l),
                game.Describe().c_str());
    std::fflush(stdout);
    fs::remove_all(prefs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::atol(argv[1]) : 10000;
    const long early = argc > 2 ? std::atol(argv[2]) : 1000;
    if (frames <= 0 || early <= 0 || early > frames) {
        std::fprintf(stderr, "usage: window_soak [FRAMES [EARLY]], 0 < EARLY <= FRAMES\n");
        return 2;
    }
    int failed = 0;
    for (bool swapped : {false, true}) {
        const pid_t child = ::fork();
        if (child == 0) std::_Exit(Soak(swapped, frames, early));
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    return failed ? 1 : 0;
}
