// The third third of the idle systems (IdleSystems.h).

#include "IdleSystems.h"

namespace ecs_bench {

void AddIdleSystems2(ecs::Systems& systems) {
    AddIdlePart<2>(systems);
}

}  // namespace ecs_bench
