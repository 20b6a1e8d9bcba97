#include "enemies/EnemyDeadSystem.h"

namespace game {

void EnemyDeadSystem::Run() {}

}  // namespace game
