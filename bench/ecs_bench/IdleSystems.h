// The idle systems of ecs_bench's pipeline: 39 systems of the game's usual shape, each its own type.
// Each type costs the compiler about as much as a small file, so they are built a third per file
// (IdleSystems0.cpp, IdleSystems1.cpp, IdleSystems2.cpp).

#pragma once

#include <utility>

#include "EcsBench.h"
#include "ecs/Systems.h"

namespace ecs_bench {

inline constexpr int kIdlePerPart = 13;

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

// Adds the idle systems First + K for every K.
template <int First, int... K>
void AddIdleRange(ecs::Systems& systems, std::integer_sequence<int, K...>) {
    (systems.Add<IdleSystem<First + K>>(), ...);
}

template <int Part>
void AddIdlePart(ecs::Systems& systems) {
    AddIdleRange<Part * kIdlePerPart>(systems, std::make_integer_sequence<int, kIdlePerPart>{});
}

// Each adds a third of the idle systems, in order.
void AddIdleSystems0(ecs::Systems& systems);
void AddIdleSystems1(ecs::Systems& systems);
void AddIdleSystems2(ecs::Systems& systems);

}  // namespace ecs_bench
