#include "enemies/HitEnemySystem.h"

namespace game {

void HitEnemySystem::Run() {}

}  // namespace game
