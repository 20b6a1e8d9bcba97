// The framework's costs: creating and destroying, adding and deleting, and filter loops beside plain
// loops over the same data, with the ratio per case printed at the end. On a shared machine the ratios
// hold best from interleaved repetitions on one core:
//   taskset -c 5 build/release/ecs_bench --benchmark_repetitions=7
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ecs/Systems.h"

namespace {

struct A {
    float value;
};
struct B {
    float value;
};
struct C {
    float value;
};
struct X {};
struct Event {
    int payload;
};
template <int K>
struct Tag {};

const int64_t kSizes[] = {10'000, 100'000, 1'000'000};

// Per-member cost, printed in seconds per member.
benchmark::Counter PerMember(double members) {
    return benchmark::Counter(members,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

long ResidentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE) / 1024;
}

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

// Members hold every included type; a tenth as many others, after them, also hold the excluded X.
template <class... I>
void Populate(ecs::World& world, int64_t members) {
    for (int64_t i = 0; i < members + members / 10; ++i) {
        ecs::Entity e = world.NewEntity();
        ((world.AddOrGet<I>(e).value = static_cast<float>(i)), ...);
        if (i >= members) world.AddOrGet<X>(e);
    }
}

// Every tenth entity holding A and B also holds the excluded X, so members come in runs of nine.
void PopulateExcluded(ecs::World& world, int64_t members) {
    for (int64_t i = 0, joined = 0; joined < members; ++i) {
        ecs::Entity e = world.NewEntity();
        world.AddOrGet<A>(e).value = static_cast<float>(i);
        world.AddOrGet<B>(e).value = static_cast<float>(i);
        if (i % 10 == 9)
            world.AddOrGet<X>(e);
        else
            ++joined;
    }
}

// Every entity holds A, one in ten also B: the members' A values lie ten slots apart.
void PopulateFragmented(ecs::World& world, int64_t members) {
    for (int64_t i = 0; i < members * 10; ++i) {
        ecs::Entity e = world.NewEntity();
        world.AddOrGet<A>(e).value = static_cast<float>(i);
        if (i % 10 == 0) world.AddOrGet<B>(e).value = static_cast<float>(i);
    }
}

using Fill = void (*)(ecs::World&, int64_t);

// A world of a million fragmented members takes seconds to fill; the last one filled is kept for the
// runs of the same case that follow.
ecs::World& Filled(Fill fill, int64_t members) {
    static Fill keptFill = nullptr;
    static int64_t keptMembers = 0;
    static std::unique_ptr<ecs::World> kept;
    if (fill != keptFill || members != keptMembers) {
        kept.reset();
        kept = std::make_unique<ecs::World>();
        fill(*kept, members);
        keptFill = fill;
        keptMembers = members;
    }
    return *kept;
}

// The same work over plain arrays as long as the member count: the floor the filter loops aim at.
// Each loop is built twice: as the release build makes it (with vector instructions) and kept scalar,
// as a build without vectorisation (g++ -O2) makes it.
[[gnu::noinline]] void Add1(float* a, const float*, const float*, size_t n) {
    for (size_t i = 0; i < n; ++i) a[i] += 1;
}
[[gnu::noinline]] void Add2(float* a, const float* b, const float*, size_t n) {
    for (size_t i = 0; i < n; ++i) a[i] += b[i];
}
[[gnu::noinline]] void Add3(float* a, const float* b, const float* c, size_t n) {
    for (size_t i = 0; i < n; ++i) a[i] += b[i] * c[i];
}
[[gnu::noinline, gnu::optimize("no-tree-vectorize")]] void Add1Scalar(float* a, const float*, const float*,
                                                                      size_t n) {
    for (size_t i = 0; i < n; ++i) a[i] += 1;
}
[[gnu::noinline, gnu::optimize("no-tree-vectorize")]] void Add2Scalar(float* a, const float* b, const float*,
                                                                      size_t n) {
    for (size_t i = 0; i < n; ++i) a[i] += b[i];
}
[[gnu::noinline, gnu::optimize("no-tree-vectorize")]] void Add3Scalar(float* a, const float* b,
                                                                      const float* c, size_t n) {
    for (size_t i = 0; i < n; ++i) a[i] += b[i] * c[i];
}

using Kernel = void (*)(float*, const float*, const float*, size_t);

void Plain(benchmark::State& state, Kernel kernel) {
    auto n = static_cast<size_t>(state.range(0));
    std::vector<float> a(n), b(n), c(n);
    for (size_t i = 0; i < n; ++i) a[i] = b[i] = c[i] = static_cast<float>(i);
    for (auto _ : state) {
        kernel(a.data(), b.data(), c.data(), n);
        benchmark::ClobberMemory();
    }
    state.counters["per_member"] = PerMember(static_cast<double>(n));
}

// Which loop form a filter benchmark uses: the range-for every system writes, or Each with a lambda.
enum class Form { RangeFor, Each };
constexpr Form kFor = Form::RangeFor;
constexpr Form kEach = Form::Each;

template <Form form, class Exc>
void Iterate1(benchmark::State& state, Fill fill) {
    auto& filter = Filled(fill, state.range(0)).GetFilter<ecs::Inc<A>, Exc>();
    for (auto _ : state) {
        if constexpr (form == Form::RangeFor) {
            for (auto [entity, a] : filter) a.value += 1;
        } else {
            filter.Each([](ecs::Entity, A& a) { a.value += 1; });
        }
        benchmark::ClobberMemory();
    }
    state.counters["per_member"] = PerMember(static_cast<double>(filter.Size()));
}

template <Form form, class Exc>
void Iterate2(benchmark::State& state, Fill fill) {
    auto& filter = Filled(fill, state.range(0)).GetFilter<ecs::Inc<A, B>, Exc>();
    for (auto _ : state) {
        if constexpr (form == Form::RangeFor) {
            for (auto [entity, a, b] : filter) a.value += b.value;
        } else {
            filter.Each([](ecs::Entity, A& a, B& b) { a.value += b.value; });
        }
        benchmark::ClobberMemory();
    }
    state.counters["per_member"] = PerMember(static_cast<double>(filter.Size()));
}

template <Form form, class Exc>
void Iterate3(benchmark::State& state, Fill fill) {
    auto& filter = Filled(fill, state.range(0)).GetFilter<ecs::Inc<A, B, C>, Exc>();
    for (auto _ : state) {
        if constexpr (form == Form::RangeFor) {
            for (auto [entity, a, b, c] : filter) a.value += b.value * c.value;
        } else {
            filter.Each([](ecs::Entity, A& a, B& b, C& c) { a.value += b.value * c.value; });
        }
        benchmark::ClobberMemory();
    }
    state.counters["per_member"] = PerMember(static_cast<double>(filter.Size()));
}

// Each filter loop is compared with the plain loop doing the same work over as many members.
struct Comparison {
    std::string ours;
    std::string plain;
};
std::vector<Comparison> comparisons;

template <class Fn>
void Register(const std::string& name, Fn fn) {
    for (int64_t n : kSizes) benchmark::RegisterBenchmark(name.c_str(), fn)->Arg(n);
}

template <class Fn>
void RegisterAgainst(const std::string& name, const std::string& plain, Fn fn) {
    Register(name, fn);
    comparisons.push_back({name, plain});
}

void RegisterIteration() {
    const std::pair<const char*, Kernel> plain[] = {
        {"BM_Plain1", Add1},
        {"BM_Plain2", Add2},
        {"BM_Plain3", Add3},
        {"BM_Plain1_Scalar", Add1Scalar},
        {"BM_Plain2_Scalar", Add2Scalar},
        {"BM_Plain3_Scalar", Add3Scalar},
    };
    for (auto [name, kernel] : plain) Register(name, [kernel](auto& s) { Plain(s, kernel); });
    using NotX = ecs::Exc<X>;
    using Nothing = ecs::Exc<>;
    RegisterAgainst("BM_Iterate1", "BM_Plain1", [](auto& s) { Iterate1<kFor, NotX>(s, Populate<A>); });
    RegisterAgainst("BM_Iterate1_Each", "BM_Plain1", [](auto& s) { Iterate1<kEach, NotX>(s, Populate<A>); });
    RegisterAgainst("BM_Iterate2", "BM_Plain2", [](auto& s) { Iterate2<kFor, NotX>(s, Populate<A, B>); });
    RegisterAgainst("BM_Iterate2_Each", "BM_Plain2",
                    [](auto& s) { Iterate2<kEach, NotX>(s, Populate<A, B>); });
    RegisterAgainst("BM_Iterate3", "BM_Plain3", [](auto& s) { Iterate3<kFor, NotX>(s, Populate<A, B, C>); });
    RegisterAgainst("BM_Iterate3_Each", "BM_Plain3",
                    [](auto& s) { Iterate3<kEach, NotX>(s, Populate<A, B, C>); });
    RegisterAgainst("BM_Excluded2", "BM_Plain2", [](auto& s) { Iterate2<kFor, NotX>(s, PopulateExcluded); });
    RegisterAgainst("BM_Excluded2_Each", "BM_Plain2",
                    [](auto& s) { Iterate2<kEach, NotX>(s, PopulateExcluded); });
    RegisterAgainst("BM_Fragmented2", "BM_Plain2",
                    [](auto& s) { Iterate2<kFor, Nothing>(s, PopulateFragmented); });
    RegisterAgainst("BM_Fragmented2_Each", "BM_Plain2",
                    [](auto& s) { Iterate2<kEach, Nothing>(s, PopulateFragmented); });
}

// A system of the game's usual shape whose filter stays empty.
template <int K>
class IdleSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter); }
    void Run() override {
        for (auto [entity, tag] : *_filter) _world->Del<Tag<K>>(entity);
    }

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<Tag<K>>, ecs::Exc<X>>* _filter = nullptr;
};

template <int... K>
void AddIdle(ecs::Systems& systems, std::integer_sequence<int, K...>) {
    (systems.Add<IdleSystem<K>>(), ...);
}

void BM_Pipeline39Empty(benchmark::State& state) {
    ecs::World world;
    ecs::Systems systems(world);
    AddIdle(systems, std::make_integer_sequence<int, 39>{});
    systems.Init();
    for (auto _ : state) systems.Run();
}
BENCHMARK(BM_Pipeline39Empty);

class RaiseSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world); }
    void Run() override { _world->AddOrGet<Event>(_world->NewEntity()).payload = 1; }

  private:
    ecs::World* _world = nullptr;
};

class ConsumeSystem final : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter); }
    void Run() override {
        for (auto [entity, event] : *_filter) {
            benchmark::DoNotOptimize(event.payload);
            _world->Del<Event>(entity);
        }
    }

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<Event>>* _filter = nullptr;
};

// One event entity raised and consumed per run; the world and the process must not grow.
void BM_EventPerRun(benchmark::State& state) {
    ecs::World world;
    ecs::Systems systems(world);
    systems.Add<RaiseSystem>().Add<ConsumeSystem>();
    systems.Init();
    systems.Run();
    long before = ResidentKiB();
    for (auto _ : state) systems.Run();
    state.counters["entities"] = static_cast<double>(world.EntityCount());
    state.counters["ids"] = static_cast<double>(world.IdCount());
    state.counters["rss_growth_KiB"] = static_cast<double>(ResidentKiB() - before);
}
BENCHMARK(BM_EventPerRun)->Iterations(1'000'000);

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

    void PrintRatios() const {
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

int main(int argc, char** argv) {
    RegisterIteration();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
