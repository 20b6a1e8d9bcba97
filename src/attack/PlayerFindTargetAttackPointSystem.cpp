#include "attack/PlayerFindTargetAttackPointSystem.h"

namespace game {

void PlayerFindTargetAttackPointSystem::Run() {}

}  // namespace game
