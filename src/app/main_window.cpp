#include <SDL.h>

#include <cstdio>
#include <exception>
#include <string>

#include "app/GameRunner.h"
#include "app/Headless.h"
#include "engine/data/Json.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UiModule.h"
#include "render/GlRenderer.h"
#include "render/Window.h"

namespace {

// One window frame after another until the window closes: input, the game's frame with the real
// frame time (the engine clamps long ones), drawing, swap.
int PlayInWindow(render::Window& window) {
    app::GameRunner runner;
    render::GlRenderer renderer;
    std::printf("Skyblade: %s, OpenGL %s\n", window.Driver().c_str(), window.GlVersion().c_str());
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (window.PollEvents()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const auto dt = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        runner.Frame(dt);
        renderer.Draw(runner.App().Get<engine::Graphics>(), runner.App().Get<engine::UiModule>());
        window.Swap();
    }
    return 0;
}

}  // namespace

int main() {
    std::string error;
    std::unique_ptr<render::Window> window = render::Window::Open({}, error);
    if (!window) {
        std::printf("Skyblade: no window (%s), so the game plays headless here.\n", error.c_str());
        return app::PlayHeadless(90);
    }
    try {
        return PlayInWindow(*window);
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "bad game data: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the game stopped: %s\n", e.what());
    }
    return 1;
}
