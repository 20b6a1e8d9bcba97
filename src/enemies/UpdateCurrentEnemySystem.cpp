/*
 * Deletes UpdateCurrentEnemyEvent from each entity that carries it, nothing more.
 */
#include "enemies/UpdateCurrentEnemySystem.h"

namespace game {

void UpdateCurrentEnemySystem::Run() {
    for (auto [entity, event] : *_filter) _world->Del<UpdateCurrentEnemyEvent>(entity);
}

}  // namespace game
