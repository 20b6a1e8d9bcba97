#include "enemies/EnemyAttackSystem.h"

namespace game {

void EnemyAttackSystem::Run() {}

}  // namespace game
