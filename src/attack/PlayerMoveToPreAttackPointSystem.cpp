#include "attack/PlayerMoveToPreAttackPointSystem.h"

namespace game {

void PlayerMoveToPreAttackPointSystem::Run() {}

}  // namespace game
