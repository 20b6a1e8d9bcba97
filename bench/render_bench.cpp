#include <benchmark/benchmark.h>
#include <unistd.h>
#include "platform/Gl.h"

#include <filesystem>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/GameRunner.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UiModule.h"
#include "platform/Framebuffer.h"
#include "platform/GlRenderer.h"
#include "platform/Window.h"
#include "records/Progress.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 720, kHeight = 1280;

// A shipped level at the phone's 720 × 1280 in a hidden window on SDL's offscreen driver (Mesa's
// llvmpipe), after three seconds of the bot playing it. Levels are chosen by their stored number.
struct Level {
    fs::path prefs = fs::temp_directory_path() / ("skyblade-bench-" + std::to_string(::getpid()));
    std::unique_ptr<render::Window> window;
    std::unique_ptr<app::GameRunner> game;
    std::unique_ptr<render::GlRenderer> renderer;
    std::unique_ptr<render::Framebuffer> target;
    std::string error;

    explicit Level(int index) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        window = render::Window::Open(
            {.width = kWidth, .height = kHeight, .hidden = true, .vsync = false, .allowOffscreen = true},
            error);
        if (!window) return;
        game = std::make_unique<app::GameRunner>([&] {
            engine::Screen::SetSize(kWidth, kHeight);
            engine::Prefs::SetDirectory(prefs.string());
            engine::Random::Reset(5);
            game::Progress::SetCurrentLevel(index);
        });
        renderer = std::make_unique<render::GlRenderer>();
        target = std::make_unique<render::Framebuffer>(kWidth, kHeight);
        target->Bind();
        // Only the last frames are drawn: what the renderer keeps from frame to frame comes from them,
        // and the driver's drawing of each frame takes longer than all the rest of the set-up.
        app::Autoplay bot;
        for (long frame = 0; frame < 180; ++frame) {
            bot.Drive(frame);
            game->Frame(1.0f / 60);
            if (frame >= 150) Draw();
        }
        glFinish();
    }
    ~Level() {
        target.reset();
        renderer.reset();
        game.reset();
        window.reset();
        fs::remove_all(prefs);
    }
    void Draw() { renderer->Draw(game->App().Get<engine::Graphics>(), game->App().Get<engine::UiModule>()); }
};

// The level last set up, kept for the benchmark's further runs of it (it runs each a few times to
// choose its number of iterations); one at a time, as each has a GL context and a game of its own.
std::unique_ptr<Level> shown;
int shownIndex = -1;

Level& SetUp(int index) {
    if (!shown || shownIndex != index) {
        shown.reset();
        shown = std::make_unique<Level>(index);
        shownIndex = index;
    }
    return *shown;
}

void Report(benchmark::State& state, const Level& level) {
    const render::FrameStats& frame = level.renderer->LastFrame();
    state.counters["drawCalls"] = frame.drawCalls;
    state.counters["meshes"] = frame.meshes;
    state.counters["meshBatches"] = frame.meshBatches;
    state.counters["culled"] = frame.culled;
    state.counters["vertices"] = frame.vertices;
    state.SetLabel(level.game->Describe());
}

// The renderer's own work on the CPU for one frame: gathering, batching and handing it all to GL. The
// driver's work that follows on its threads is left out (the wait for it is not timed).
void BuildAndSubmitFrame(benchmark::State& state) {
    Level& level = SetUp(static_cast<int>(state.range(0)));
    if (!level.window) return state.SkipWithError(("no GL context: " + level.error).c_str());
    for (auto _ : state) {
        level.Draw();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    Report(state, level);
}

// The whole frame as the player waits for it: the renderer's work and the driver's until the last
// pixel is drawn.
void WholeFrame(benchmark::State& state) {
    Level& level = SetUp(static_cast<int>(state.range(0)));
    if (!level.window) return state.SkipWithError(("no GL context: " + level.error).c_str());
    for (auto _ : state) {
        level.Draw();
        glFinish();
    }
    Report(state, level);
}

// Every shipped level, 1 to 6; the last has the most draw calls.
BENCHMARK(BuildAndSubmitFrame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeFrame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shown.reset();  // before the statics it uses go
    return 0;
}
