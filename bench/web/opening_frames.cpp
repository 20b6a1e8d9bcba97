// The frames the page's benchmark times, in a loop of their own under Node, whose engine runs the
// page's WebAssembly too: the first 1,000 frames of the bot's play from a fresh save and seed 1, each
// timed with the bot's move, frame after frame with no wait between them (as build/release/headless_bench's
// BM_OpeningFrames/0 plays them natively). Five runs, each from a fresh game; the first also pays for
// the engine compiling the code. Usage: node --no-experimental-fetch opening-bench.js DATA_DIR
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameRunner.h"
#include "app/ScratchSave.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/data/DataDirectory.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: opening-bench.js DATA_DIR\n");
        return 2;
    }
    engine::SetDataDirectory(argv[1]);
    for (int run = 1; run <= 5; ++run) {
        app::ScratchSave save;
        app::GameRunner runner([&save] {
            engine::Log::SetSink(
                [](const std::string&) {});  // unheard, as in the page and the headless runner
            engine::Prefs::SetDirectory(save.Path());
            engine::Random::Reset(1);
        });
        app::Autoplay bot;  // the page's bot, with its default seed
        std::vector<double> ms;
        for (long frame = 0; frame < 1000; ++frame) {
            const double start = emscripten_get_now();
            bot.Drive(frame);
            runner.Frame(1.0f / 60.0f);
            ms.push_back(emscripten_get_now() - start);
        }
        const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
        std::nth_element(ms.begin(), ms.begin() + static_cast<long>(ms.size() / 2), ms.end());
        std::printf("run %d: the game %.3f ms a frame (median %.3f)\n", run, mean, ms[ms.size() / 2]);
        engine::Prefs::Reset();
    }
    return 0;
}
