#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/ExitStatus.h"
#include "app/GameRunner.h"
#include "app/Headless.h"
#include "app/Options.h"
#include "app/ScratchSave.h"
#include "app/Version.h"
#include "engine/core/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/UserFolders.h"
#include "engine/data/DataDirectory.h"
#include "engine/data/Json.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UiModule.h"
#include "platform/Framebuffer.h"
#include "platform/GlRenderer.h"
#include "platform/Screenshot.h"
#include "platform/SoundBoard.h"
#include "platform/Window.h"
#include "screens/PauseScreen.h"

namespace {

using app::kGameStopped;
using app::kNoGraphics;

// The headless run's picture is a throwaway: into the user's state folder unless the command line
// names a file.
std::string PictureOfTheRun(const app::Options& options) {
    return options.screenshot.empty() ? engine::UserStateFolder() + "/last-run.png" : options.screenshot;
}

// The save the game plays on: the one --save names, else the bot's own, else the player's.
class ChosenSave {
  public:
    explicit ChosenSave(const app::Options& options) {
        if (options.save.empty() && options.bot) scratch_ = std::make_unique<app::ScratchSave>();
        folder_ = scratch_ ? scratch_->Path() : options.save;
    }
    void Use() const {
        if (!folder_.empty()) engine::Prefs::SetDirectory(folder_);
    }

  private:
    std::unique_ptr<app::ScratchSave> scratch_;
    std::string folder_;
};

// Before the boot: the random stream, the save and where the engine log goes.
void Prepare(const app::Options& options, const ChosenSave& save) {
    if (options.seed) engine::Random::Reset(*options.seed);
    save.Use();
    if (options.log) {
        engine::Log::SetSink([](const std::string& line) { std::printf("%s\n", line.c_str()); });
        return;
    }
    // The log is for finding out what happened, not for the player's terminal: it goes to a file.
    const std::string folder = engine::UserStateFolder();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    auto file = std::make_shared<std::ofstream>(folder + "/skyblade.log", std::ios::trunc);
    engine::Log::SetSink([file](const std::string& line) {
        if (*file) *file << line << '\n' << std::flush;
    });
}

// A progress save that failed was said on stderr as it happened; the exit status says it again.
int Played() {
    return engine::Prefs::SaveError() ? app::kNotSaved : app::kPlayed;
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

bool WritePicture(const std::string& path, int width, int height) {
    std::string error;
    if (!render::WritePng(path, width, height, render::ReadPixels(width, height), error)) {
        std::fprintf(stderr, "skyblade: no picture of the last frame: %s\n", error.c_str());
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
    const ChosenSave save(options);
    app::GameRunner runner([&] {
        Prepare(options, save);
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
        return kGameStopped;
    std::printf("After %ld frames: %s.\n", *options.frames, runner.Describe().c_str());
    return Played();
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
    const ChosenSave save(options);
    app::GameRunner runner([&] { Prepare(options, save); });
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
        if (!WritePicture(options.screenshot, width, height)) return kGameStopped;
    }
    return Played();
}

int Play(const app::Options& options) {
    if (options.frames) return PlayFrames(options);
    std::string error;
    std::unique_ptr<render::Window> window = render::Window::Open(
        {.width = options.width, .height = options.height, .fullscreen = options.fullscreen}, error);
    if (!window) {
        std::printf("Skyblade: %s, so the game plays headless here.\n", error.c_str());
        app::HeadlessOptions headless;
        headless.seed = options.seed;
        headless.trace = options.trace;
        headless.log = options.log;
        headless.save = options.save;
        return app::PlayHeadless(headless, PictureOfTheRun(options), !options.screenshot.empty());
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
        return app::kBadInput;
    }
    if (options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return app::kPlayed;
    }
    if (options.version) {
        std::fputs(app::VersionLine("skyblade").c_str(), stdout);
        return 0;
    }
    if (!options.data.empty()) engine::SetDataDirectory(options.data);
    try {
        return Play(options);
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "skyblade: bad data: %s\n", e.what());
        return app::kBadInput;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyblade: the game stopped: %s\n", e.what());
    }
    return kGameStopped;
}
