// What the parts of ecs_bench share: the components they fill worlds with, the sizes and the
// comparisons of filter loops with plain loops that the program prints at the end.

#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ecs_bench {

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

inline constexpr int64_t kSizes[] = {10'000, 100'000, 1'000'000};

// Per-member cost, printed in seconds per member.
inline benchmark::Counter PerMember(double members) {
    return benchmark::Counter(members,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A filter loop's benchmark name and the plain loop doing the same work over as many members.
struct Comparison {
    std::string ours;
    std::string plain;
};

// Registers the filter loops and the plain loops (Iteration.cpp), returning the pairs to compare.
std::vector<Comparison> RegisterIteration();

}  // namespace ecs_bench
