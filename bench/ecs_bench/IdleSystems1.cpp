// The second third of the idle systems (IdleSystems.h).

#include "IdleSystems.h"

namespace ecs_bench {

void AddIdleSystems1(ecs::Systems& systems) {
    AddIdlePart<1>(systems);
}

}  // namespace ecs_bench
