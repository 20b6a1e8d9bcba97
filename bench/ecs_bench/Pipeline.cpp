// The pipeline's own costs in ecs_bench: systems whose filters stay empty, and an event per run.

#include <unistd.h>

#include <cstdio>

#include "EcsBench.h"
#include "IdleSystems.h"
#include "ecs/Systems.h"

namespace ecs_bench {
namespace {

long ResidentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE) / 1024;
}

// The game's usual number of systems, none with anything to do.
void BM_Pipeline39Empty(benchmark::State& state) {
    ecs::World world;
    ecs::Systems systems(world);
    AddIdleSystems0(systems);
    AddIdleSystems1(systems);
    AddIdleSystems2(systems);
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

}  // namespace
}  // namespace ecs_bench
