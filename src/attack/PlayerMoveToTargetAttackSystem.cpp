#include "attack/PlayerMoveToTargetAttackSystem.h"

namespace game {

void PlayerMoveToTargetAttackSystem::Run() {}

}  // namespace game
