#include "enemies/EnemyRenderPointSystem.h"

namespace game {

void EnemyRenderPointSystem::Run() {}

}  // namespace game
