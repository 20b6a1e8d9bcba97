#include "attack/PlayerPreAttackSystem.h"

namespace game {

void PlayerPreAttackSystem::Run() {}

}  // namespace game
