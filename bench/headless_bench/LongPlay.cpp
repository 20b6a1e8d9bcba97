// The long plays: the page's opening frames, and 100,000 frames across every level.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Fight.h"
#include "app/Autoplay.h"
#include "app/PlayedLevel.h"
#include "ecs/World.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "records/RuntimeData.h"

namespace headless_bench {

namespace {

long ResidentKiB(const char* field) {
    long kib = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t n = std::strlen(field);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, field, n) == 0) kib = std::atol(line + n);
        std::fclose(f);
    }
    return kib;
}

}  // namespace

// The frames the page's benchmark times in the browser (bench/web/page-bench.mjs), played here: the
// first 1,000 frames of the bot's play from a fresh save and seed 1 (level 1's start, intro and fight,
// the start of level 2), each frame timed with the bot's move, as the page times it; the time is their
// mean, the median a counter. /0 plays them one after another, /1 at the page's pace, a frame begun every
// 1/60 s and the wait untimed: a frame after a wait finds the caches cold, and costs several times more.
void BM_OpeningFrames(benchmark::State& state) {
    const bool paced = state.range(0) != 0;
    std::vector<double> frames;
    for (auto _ : state) {
        SteadyFight fight(0);
        app::Autoplay bot;  // the page's bot, with its default seed
        double sum = 0;
        Clock::time_point tick = Clock::now();
        for (long frame = 0; frame < 1000; ++frame) {
            if (paced) std::this_thread::sleep_until(tick += std::chrono::microseconds(16667));
            const Clock::time_point start = Clock::now();
            bot.Drive(frame);
            fight.Runner().Frame(kFrameTime);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            sum += seconds;
            frames.push_back(seconds);
        }
        state.SetIterationTime(sum / 1000);
    }
    Medians(state, frames);
}

// 100,000 frames of bot play from a fresh save, level after level: the entity count of each level's
// world as its fight begins, the first time and the last, and the memory held once every level has been
// played (25,000 frames) and at the end.
void BM_BotPlayAcrossLevels(benchmark::State& state) {
    for (auto _ : state) {
        SteadyFight fight(0);
        std::map<std::string, std::pair<size_t, size_t>> entities;  // first, last
        bool started = false;  // a level has opened whose first fight is still to come
        long residentEarly = 0;
        int levels = 0;
        for (long frame = 0; frame < 100000; ++frame) {
            fight.Frame();
            const std::optional<app::PlayedLevel> level = app::PlayedLevel::Find();
            if (level && level->runtime->GameState == game::GameState::Before) started = true;
            if (started && fight.IsSteady()) {
                const std::string scene = fight.Runner().App().Scenes().ActiveScene().Name();
                const size_t count = level->world->EntityCount();
                auto [it, first] = entities.try_emplace(scene, count, count);
                if (!first) it->second.second = count;
                ++levels;
                started = false;
            }
            if (frame == 25000) residentEarly = ResidentKiB("VmRSS:");
        }
        long drift = 0;
        for (const auto& [scene, counts] : entities) {
            drift = std::max(drift,
                             std::labs(static_cast<long>(counts.second) - static_cast<long>(counts.first)));
            state.counters["entities_" + scene] = static_cast<double>(counts.second);
        }
        state.counters["levels"] = levels;
        state.counters["entity_drift"] = static_cast<double>(drift);
        state.counters["rss_25k_MiB"] = static_cast<double>(residentEarly) / 1024;
        state.counters["rss_100k_MiB"] = static_cast<double>(ResidentKiB("VmRSS:")) / 1024;
        state.counters["peak_MiB"] = static_cast<double>(ResidentKiB("VmHWM:")) / 1024;
    }
}

}  // namespace headless_bench
