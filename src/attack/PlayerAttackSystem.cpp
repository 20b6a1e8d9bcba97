#include "attack/PlayerAttackSystem.h"

namespace game {

void PlayerAttackSystem::Run() {}

}  // namespace game
