// The framework's costs: creating and destroying, adding and deleting, and filter loops beside plain
// loops over the same data (ecs_bench/Iteration.cpp), the pipeline's own (ecs_bench/Pipeline.cpp), with
// the ratio per case printed at the end. On a shared machine the ratios hold best from interleaved
// repetitions on one core:
//   taskset -c 5 build/release/ecs_bench --benchmark_repetitions=7
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ecs/World.h"
#include "ecs_bench/EcsBench.h"

namespace ecs_bench {
namespace {

void BM_CreateDestroy(benchmark::State& state) {
    ecs::World world;
    for (auto _ : state) {
        ecs::Entity e = world.NewEntity();
        world.AddOrGet<A>(e).value = 1;
        world.Destroy(e);
    }
    state.counters["ids"] = static_cast<double>(world.IdCount());
}
BENCHMARK(BM_CreateDestroy);

// Arg 1: the component is watched by a filter that includes it and one that excludes it.
void BM_AddOrGetDelete(benchmark::State& state) {
    ecs::World world;
    if (state.range(0)) {
        world.GetFilter<ecs::Inc<A, B>>();
        world.GetFilter<ecs::Inc<A>, ecs::Exc<B>>();
    }
    ecs::Entity e = world.NewEntity();
    world.AddOrGet<A>(e);
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.AddOrGet<B>(e).value = 2);
        world.Del<B>(e);
    }
}
BENCHMARK(BM_AddOrGetDelete)->Arg(0)->Arg(1);

// Prints the runs as usual and keeps each one's real time (the median when repeated) for the ratios.
class RatioReporter final : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            std::string key = run.run_name.function_name + "/" + run.run_name.args;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && !medians_.count(key))) {
                times_[key] = run.GetAdjustedRealTime();
                if (median) medians_[key] = true;
            }
        }
    }

    void PrintRatios(const std::vector<Comparison>& comparisons) const {
        std::printf("\nratio ours / plain loop (real time%s)   vector  scalar\n",
                    medians_.empty() ? "" : ", medians");
        for (const Comparison& c : comparisons) {
            for (int64_t n : kSizes) {
                double ours = Time(c.ours, n);
                double plain = Time(c.plain, n);
                double scalar = Time(c.plain + "_Scalar", n);
                if (ours == 0) continue;
                std::printf("%-24s %8lld  %6.2f  %6.2f\n", c.ours.c_str(), static_cast<long long>(n),
                            plain > 0 ? ours / plain : 0.0, scalar > 0 ? ours / scalar : 0.0);
            }
        }
    }

  private:
    double Time(const std::string& name, int64_t members) const {
        auto found = times_.find(name + '/' + std::to_string(members));
        return found == times_.end() ? 0 : found->second;
    }

    std::map<std::string, double> times_;
    std::map<std::string, bool> medians_;
};

}  // namespace
}  // namespace ecs_bench

int main(int argc, char** argv) {
    std::vector<ecs_bench::Comparison> comparisons = ecs_bench::RegisterIteration();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ecs_bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(comparisons);
    benchmark::Shutdown();
    return 0;
}
