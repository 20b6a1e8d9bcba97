// The first third of the idle systems (IdleSystems.h).

#include "IdleSystems.h"

namespace ecs_bench {

void AddIdleSystems0(ecs::Systems& systems) {
    AddIdlePart<0>(systems);
}

}  // namespace ecs_bench
