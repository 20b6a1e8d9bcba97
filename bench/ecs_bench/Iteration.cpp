// The filter loops of ecs_bench beside plain loops over the same data.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EcsBench.h"
#include "ecs/World.h"

namespace ecs_bench {
namespace {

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

}  // namespace

std::vector<Comparison> RegisterIteration() {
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
    return comparisons;
}

}  // namespace ecs_bench
