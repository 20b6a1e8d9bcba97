#include "enemies/NextEnemySystem.h"

namespace game {

void NextEnemySystem::Run() {}

}  // namespace game
