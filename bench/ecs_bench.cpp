#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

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
        world.Get<A>(e).value = 1;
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
    world.Get<A>(e);
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.Get<B>(e).value = 2);
        world.Del<B>(e);
    }
}
BENCHMARK(BM_AddOrGetDelete)->Arg(0)->Arg(1);

// Members hold every included type; a tenth as many others also hold the excluded X.
template <class... I>
void Populate(ecs::World& world, int64_t members) {
    for (int64_t i = 0; i < members + members / 10; ++i) {
        ecs::Entity e = world.NewEntity();
        ((world.Get<I>(e).value = static_cast<float>(i)), ...);
        if (i >= members) world.Get<X>(e);
    }
}

void BM_Iterate1(benchmark::State& state) {
    ecs::World world;
    Populate<A>(world, state.range(0));
    auto& filter = world.GetFilter<ecs::Inc<A>, ecs::Exc<X>>();
    for (auto _ : state) {
        for (auto [entity, a] : filter) a.value += 1;
        benchmark::ClobberMemory();
    }
    state.counters["per_member"] = PerMember(static_cast<double>(filter.Size()));
}

void BM_Iterate2(benchmark::State& state) {
    ecs::World world;
    Populate<A, B>(world, state.range(0));
    auto& filter = world.GetFilter<ecs::Inc<A, B>, ecs::Exc<X>>();
    for (auto _ : state) {
        for (auto [entity, a, b] : filter) a.value += b.value;
        benchmark::ClobberMemory();
    }
    state.counters["per_member"] = PerMember(static_cast<double>(filter.Size()));
}

void BM_Iterate3(benchmark::State& state) {
    ecs::World world;
    Populate<A, B, C>(world, state.range(0));
    auto& filter = world.GetFilter<ecs::Inc<A, B, C>, ecs::Exc<X>>();
    for (auto _ : state) {
        for (auto [entity, a, b, c] : filter) a.value += b.value * c.value;
        benchmark::ClobberMemory();
    }
    state.counters["per_member"] = PerMember(static_cast<double>(filter.Size()));
}
BENCHMARK(BM_Iterate1)->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(BM_Iterate2)->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(BM_Iterate3)->Arg(10'000)->Arg(100'000)->Arg(1'000'000);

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
    void Run() override { _world->Get<Event>(_world->NewEntity()).payload = 1; }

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

}  // namespace

BENCHMARK_MAIN();
