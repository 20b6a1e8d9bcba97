// The game in a browser: the page's canvas is the window, each frame is one turn of the browser's
// animation loop (a loop of our own would hold the tab), and the save folder lives in the browser's
// storage. What the page needs to know (the first frame, the level's state, a pause) goes to its
// console as plain lines.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameRunner.h"
#include "app/Options.h"
#include "app/Trace.h"
#include "engine/core/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/data/DataDirectory.h"
#include "engine/data/Json.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UiModule.h"
#include "platform/GlRenderer.h"
#include "platform/SoundBoard.h"
#include "platform/Window.h"
#include "platform/web/WebPage.h"
#include "screens/PauseScreen.h"

namespace {

constexpr const char* kSaveFolder = "/saves";
constexpr long kStatsFrames = 1000;

struct WebGame {
    app::Options options;
    // A line of per-frame costs every kStatsFrames frames; the frames are then 1/60 s each, as the
    // headless runner plays them, so that the game's work compares with a native frame.
    bool stats = false;
    std::unique_ptr<render::Window> window;
    std::unique_ptr<app::GameRunner> runner;
    std::unique_ptr<render::GlRenderer> renderer;
    std::unique_ptr<render::SoundBoard> sound;
    app::Autoplay bot;
    long frame = 0;
    double last = 0;
    std::string state;
    bool paused = false;
    std::vector<double> gameMs;  // each frame's since the last stats line
    double drawMs = 0;           // summed since the last stats line
    bool failed = false;
};

// Sound through the browser's audio, which starts on the first touch; the same cues buzz the phone.
void StartSound(WebGame& game) {
    engine::Audio::LoadSetting();
    if (game.options.mute) engine::Audio::SetMuted(true, false);
    std::string error;
    game.sound = render::SoundBoard::Open(error);
    render::SoundBoard* board = game.sound.get();
    if (!board) std::printf("Skyblade: %s, so the game is silent.\n", error.c_str());
    engine::Audio::SetPlayer([board](std::string_view cue) {
        if (board) board->Play(cue);
        render::web::VibrateFor(cue);
    });
}

bool Start(WebGame& game) {
    int width = 0, height = 0;
    render::web::CanvasCssSize(width, height);
    std::string error;
    game.window = render::Window::Open({.width = width, .height = height, .gles = true}, error);
    if (!game.window) {
        std::printf("Skyblade: %s, so the game cannot be drawn.\n", error.c_str());
        return false;
    }
    const app::Options& options = game.options;
    game.runner = std::make_unique<app::GameRunner>([&options] {
        if (options.seed) engine::Random::Reset(*options.seed);
        // The engine log is for finding out what happened, on the console with ?log; otherwise it is
        // unheard, as in the headless runner: a console line costs the frame a trip through the page.
        if (!options.log) engine::Log::SetSink([](const std::string&) {});
        engine::Prefs::SetDirectory(kSaveFolder);
        engine::Prefs::SetSavedHook(render::web::StoreSaves);
        // The sound choice is kept in the same browser storage as the progress.
        engine::Settings::SetDirectory(kSaveFolder);
        engine::Settings::SetSavedHook(render::web::StoreSaves);
    });
    game.renderer = std::make_unique<render::GlRenderer>();
    StartSound(game);
    const engine::Vec2 size = game.window->PixelSize();
    std::printf("Skyblade: %s, %s, %dx%d pixels\n", game.window->Driver().c_str(),
                game.window->GlVersion().c_str(), static_cast<int>(size.x), static_cast<int>(size.y));
    game.last = render::web::Now();
    return true;
}

// The lines the page reads: the level's state when it changes, a pause, the trace when asked.
void Report(WebGame& game) {
    if (game.frame == 1) std::printf("first frame drawn at %.0f ms\n", render::web::Now());
    const std::string line = app::StateLine(game.frame);  // "state at frame 31: Level01 PreStart"
    if (std::string state = line.substr(line.find(": ") + 2); state != game.state) {
        game.state = state;
        std::printf("%s\n", line.c_str());
    }
    if (const bool paused = game::PauseScreen::GamePaused(); paused != game.paused) {
        game.paused = paused;
        std::printf("%s at frame %ld\n", game.paused ? "paused" : "resumed", game.frame);
    }
    if (game.options.trace) std::printf("%s\n", app::TraceLine(game.frame).c_str());
    if (game.stats && game.frame % kStatsFrames == 0) {
        std::vector<double>& ms = game.gameMs;
        const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
        std::nth_element(ms.begin(), ms.begin() + static_cast<long>(ms.size() / 2), ms.end());
        std::printf(
            "stats at frame %ld: game %.3f ms a frame (median %.3f), drawing %.3f ms a frame, heap %zu "
            "bytes in use of %zu\n",
            game.frame, mean, ms[ms.size() / 2], game.drawMs / kStatsFrames, render::web::HeapInUse(),
            render::web::HeapSize());
        ms.clear();
        game.drawMs = 0;
    }
}

void Frame(WebGame& game) {
    game.window->PollEvents();  // a page is never closed from inside: Escape only pauses here
    // A hidden tab, lost focus or Escape open the pause screen, which waits for a tap on Resume.
    game::PauseScreen* pause = game::PauseScreen::Alive();
    if (pause && (game.window->LostFocus() || game.window->BackPressed())) pause->Open();
    if (game.window->Pressed(SDLK_m)) {
        engine::Audio::SetMuted(!engine::Audio::Muted(), true);
        std::printf("Sound %s.\n", engine::Audio::Muted() ? "off" : "on");
    }
    const double now = render::web::Now();
    const auto dt = game.stats ? 1.0f / 60.0f : static_cast<float>((now - game.last) / 1000.0);
    game.last = now;
    if (game.options.bot) game.bot.Drive(game.frame);
    game.runner->Frame(dt);
    const double simulated = render::web::Now();
    game.renderer->Draw(game.runner->App().Get<engine::Graphics>(),
                        game.runner->App().Get<engine::UiModule>());
    game.gameMs.push_back(simulated - now);
    game.drawMs += render::web::Now() - simulated;
    ++game.frame;
    Report(game);
}

void Step(void* arg) {
    auto& game = *static_cast<WebGame*>(arg);
    if (game.failed || !render::web::SavesReady()) return;
    try {
        if (!game.runner && !Start(game)) {
            game.failed = true;
            return;
        }
        Frame(game);
    } catch (const engine::DataError& e) {
        std::printf("bad game data: %s\n", e.what());
        game.failed = true;
    } catch (const std::exception& e) {
        std::printf("the game stopped: %s\n", e.what());
        game.failed = true;
    }
    if (game.failed) emscripten_cancel_main_loop();
}

}  // namespace

int main(int argc, char** argv) {
    static WebGame game;  // lives on with the browser's loop after main returns
    std::vector<std::string> args(argv + 1, argv + argc);
    // --stats is the page's own flag, for the benchmark; the rest are the game's.
    game.stats = std::erase(args, "--stats") > 0;
    try {
        game.options = app::ParseOptions(args);
    } catch (const app::UsageError& e) {
        std::printf("skyblade: %s\n", e.what());
        return 2;
    }
    engine::SetDataDirectory("/data");
    render::web::MountSaves(kSaveFolder);
    emscripten_set_main_loop_arg(Step, &game, 0, 1);
    return 0;
}
