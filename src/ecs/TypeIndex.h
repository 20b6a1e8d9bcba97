#pragma once

#include <cstdint>

namespace ecs::detail {

// Dense indices per family (components, filters) so that worlds can keep plain arrays by type.
template <class Family>
uint32_t NextIndex() {
    static uint32_t next = 0;
    return next++;
}

template <class Family, class T>
uint32_t IndexOf() {
    static const uint32_t index = NextIndex<Family>();
    return index;
}

struct ComponentFamily {};
struct FilterFamily {};

}  // namespace ecs::detail
