#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "app/Autoplay.h"
#include "app/GameRunner.h"
#include "app/Headless.h"
#include "app/Options.h"
#include "app/Version.h"
#include "engine/core/Audio.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/data/DataDirectory.h"
#include "engine/data/Json.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UiModule.h"
#include "render/Framebuffer.h"
#include "render/GlRenderer.h"
#include "render/Screenshot.h"
#include "render/SoundBoard.h"
#include "render/Window.h"
#include "screens/PauseScreen.h"

namespace {

// Exit codes besides 0 and the usage error's 2.
constexpr int kFailed = 1;
constexpr int kNoGraphics = 3;

// The headless run's picture goes into the user's data folder unless the command line names a file.
std::string PictureOfTheRun(const app::Options& options) {
    return options.screenshot.empty() ? engine::Prefs::Directory() + "/last-run.png" : options.screenshot;
}

void Seed(const app::Options& options) {
    if (options.seed) engine::Random::Reset(*options.seed);
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

bool WritePicture(const std::string& path, int width, int height) {
    if (!render::WritePng(path, width, height, render::ReadPixels(width, height))) {
        std::fprintf(stderr, "skyblade: the picture cannot be written to %s\n", path.c_str());
        return false;
    }
    std::printf("The last frame: %s\n", path.c_str());
    return true;
}

// --frames: a fixed number of frames of 1/60 s, drawn into a picture-sized target in a hidden window
// (SDL's offscreen driver when there is no display), the last one written out when asked.
int PlayFrames(const app::Options& options) {
    if (!HasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::string error;
    std::unique_ptr<render::Window> window = render::Window::Open({.width = options.width,
                                                                   .height = options.height,
                                                                   .hidden = true,
                                                                   .vsync = false,
                                                                   .allowOffscreen = true},
                                                                  error);
    if (!window) {
        std::fprintf(stderr, "skyblade: %s, so no frames can be drawn.\n", error.c_str());
        return kNoGraphics;
    }
    app::GameRunner runner([&options] {
        Seed(options);
        engine::Screen::SetSize(options.width, options.height);
    });
    render::GlRenderer renderer;
    render::Framebuffer target(options.width, options.height);
    app::Autoplay bot;
    for (long frame = 0; frame < *options.frames; ++frame) {
        if (options.bot) bot.Drive(frame);
        runner.Frame(1.0f / 60.0f);
        target.Bind();
        renderer.Draw(runner.App().Get<engine::Graphics>(), runner.App().Get<engine::UiModule>());
    }
    if (!options.screenshot.empty() && !WritePicture(options.screenshot, options.width, options.height))
        return kFailed;
    std::printf("After %ld frames: %s.\n", *options.frames, runner.Describe().c_str());
    return 0;
}

// Sound when there is a device; the game is silent otherwise, and says so once.
std::unique_ptr<render::SoundBoard> StartSound(const app::Options& options) {
    engine::Audio::LoadSetting();
    if (options.mute) engine::Audio::SetMuted(true, false);
    std::string error;
    std::unique_ptr<render::SoundBoard> board = render::SoundBoard::Open(error);
    if (!board) {
        std::printf("Skyblade: %s, so the game is silent.\n", error.c_str());
        return nullptr;
    }
    engine::Audio::SetPlayer([b = board.get()](std::string_view cue) { b->Play(cue); });
    return board;
}

// Losing the focus, Escape and the back key open the pause screen (which waits for a tap); Escape or
// back on the open pause, or before there is one, quit.
void PauseOrQuit(render::Window& window) {
    game::PauseScreen* pause = game::PauseScreen::Alive();
    if (window.BackPressed() && (!pause || pause->IsOpen())) return window.Quit();
    if (pause && (window.BackPressed() || window.LostFocus())) pause->Open();
}

// One window frame after another until the window closes: input, the game's frame with the real
// frame time (the engine clamps long ones), drawing, swap.
int PlayInWindow(render::Window& window, const app::Options& options) {
    app::GameRunner runner([&options] { Seed(options); });
    render::GlRenderer renderer;
    app::Autoplay bot;
    std::unique_ptr<render::SoundBoard> sound = StartSound(options);
    std::printf("Skyblade: %s, OpenGL %s%s\n", window.Driver().c_str(), window.GlVersion().c_str(),
                engine::Audio::Muted() ? ", sound off (M switches it)" : "");
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    for (long frame = 0; window.PollEvents(); ++frame) {
        PauseOrQuit(window);
        if (window.Pressed(SDLK_m)) {
            engine::Audio::SetMuted(!engine::Audio::Muted(), true);
            std::printf("Sound %s.\n", engine::Audio::Muted() ? "off" : "on");
        }
        if (window.Pressed(SDLK_F3)) {
            const render::FrameStats& f = renderer.LastFrame();
            std::printf("The last frame: %d draw calls, %d meshes in %d batches.\n", f.drawCalls, f.meshes,
                        f.meshBatches);
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const auto dt = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        if (options.bot) bot.Drive(frame);
        runner.Frame(dt);
        renderer.Draw(runner.App().Get<engine::Graphics>(), runner.App().Get<engine::UiModule>());
        window.Swap();
    }
    engine::Audio::SetPlayer(nullptr);
    if (!options.screenshot.empty()) {
        // The window's own buffer is gone with the swap: the last frame is drawn again for the picture.
        const int width = engine::Screen::Width(), height = engine::Screen::Height();
        render::Framebuffer target(width, height);
        target.Bind();
        renderer.Draw(runner.App().Get<engine::Graphics>(), runner.App().Get<engine::UiModule>());
        if (!WritePicture(options.screenshot, width, height)) return kFailed;
    }
    return 0;
}

int Play(const app::Options& options) {
    if (options.frames) return PlayFrames(options);
    std::string error;
    std::unique_ptr<render::Window> window = render::Window::Open(
        {.width = options.width, .height = options.height, .fullscreen = options.fullscreen}, error);
    if (!window) {
        std::printf("Skyblade: %s, so the game plays headless here.\n", error.c_str());
        return app::PlayHeadless(PictureOfTheRun(options), options.seed, options.trace);
    }
    return PlayInWindow(*window, options);
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    try {
        options = app::ParseOptions({argv + 1, argv + argc});
    } catch (const app::UsageError& e) {
        std::fprintf(stderr, "skyblade: %s\n\n%s", e.what(), app::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(app::VersionLine("skyblade").c_str(), stdout);
        return 0;
    }
    if (!options.data.empty()) engine::SetDataDirectory(options.data);
    try {
        return Play(options);
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "bad game data: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the game stopped: %s\n", e.what());
    }
    return kFailed;
}
