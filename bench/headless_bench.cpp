#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/data/DataDirectory.h"
#include "headless_bench/Fight.h"
#include "records/Levels.h"

// Frames of the shipped levels as the headless runner plays them, the bot at the finger, in a steady
// fight: the state Playing, the fighter on its orbit, the enemy engaged. Run pinned to one core for the
// figures, e.g. `taskset -c 2 build/release/headless_bench --benchmark_repetitions=5`.

namespace headless_bench {

std::vector<std::string> ShippedLevels() {
    return game::Levels::Load(engine::DataDirectory() + "/levels.json").Scenes;
}

void Medians(benchmark::State& state, std::vector<double>& seconds) {
    if (seconds.empty()) return;
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
    state.counters["p99_us"] = seconds[seconds.size() * 99 / 100] * 1e6;
}

// One whole headless frame: time, input, physics, behaviours, the pipeline, animation, effects.
void BM_HeadlessFrame(benchmark::State& state, int level) {
    SteadyFight fight(level);
    std::vector<double> frames;
    for (auto _ : state) {
        fight.Steady();
        const Clock::time_point start = Clock::now();
        fight.Frame();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    Medians(state, frames);
}

// The level's pipeline alone, at its place in those frames.
void BM_Pipeline(benchmark::State& state, int level) {
    SteadyFight fight(level);
    std::vector<double> runs;
    for (auto _ : state) {
        fight.Steady();
        PipelineClock& clock = fight.Clock();
        fight.Frame();
        state.SetIterationTime(clock.seconds);
        runs.push_back(clock.seconds);
    }
    Medians(state, runs);
}

// The frame's own work: the whole frame less the pipeline, the physics and the bot. The parts' medians
// are counters; the time reported is the own work, or the whole frame.
void FrameParts(benchmark::State& state, SteadyFight& fight, bool timeWholeFrame) {
    std::vector<double> frames, pipelines, physics, bots, own;
    fight.PhysicsClock();
    for (auto _ : state) {
        fight.Steady();
        PipelineClock& clock = fight.Clock();
        const SteadyFight::Parts parts = fight.TimedFrame();
        const double rest = parts.frame - clock.seconds - parts.physics;
        state.SetIterationTime(timeWholeFrame ? parts.frame + parts.bot : rest);
        frames.push_back(parts.frame + parts.bot);
        pipelines.push_back(clock.seconds);
        physics.push_back(parts.physics);
        bots.push_back(parts.bot);
        own.push_back(rest);
    }
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2] * 1e6;
    };
    state.counters["frame_us"] = median(frames);
    state.counters["pipeline_us"] = median(pipelines);
    state.counters["physics_us"] = median(physics);
    state.counters["bot_us"] = median(bots);
    state.counters["own_us"] = median(own);
}

void BM_FrameOwnWork(benchmark::State& state, int level) {
    SteadyFight fight(level);
    FrameParts(state, fight);
}

}  // namespace headless_bench

int main(int argc, char** argv) {
    using namespace headless_bench;
    const std::vector<std::string> levels = ShippedLevels();
    for (size_t i = 0; i < levels.size(); ++i) {
        const int level = static_cast<int>(i);
        benchmark::RegisterBenchmark(("BM_HeadlessFrame/" + levels[i]).c_str(), BM_HeadlessFrame, level)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        // A few microseconds timed in each whole frame played: a fixed count, or the untimed frames
        // would take minutes.
        benchmark::RegisterBenchmark(("BM_Pipeline/" + levels[i]).c_str(), BM_Pipeline, level)
            ->UseManualTime()
            ->Iterations(20000)
            ->Unit(benchmark::kMicrosecond);
    }
    for (size_t i = 0; i < levels.size(); ++i)
        benchmark::RegisterBenchmark(("BM_FrameOwnWork/" + levels[i]).c_str(), BM_FrameOwnWork,
                                     static_cast<int>(i))
            ->UseManualTime()
            ->Iterations(3000)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_EnemyGrowth", BM_EnemyGrowth)
        ->RangeMultiplier(2)
        ->Range(1, 16)
        ->UseManualTime()
        ->Iterations(1500)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_OpeningFrames", BM_OpeningFrames)
        ->Arg(0)
        ->Arg(1)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_BotPlayAcrossLevels", BM_BotPlayAcrossLevels)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
