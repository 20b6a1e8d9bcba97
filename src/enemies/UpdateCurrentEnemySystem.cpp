#include "enemies/UpdateCurrentEnemySystem.h"

namespace game {

void UpdateCurrentEnemySystem::Run() {}

}  // namespace game
