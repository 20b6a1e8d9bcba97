#include "attack/PlayerComboAttackSystem.h"

namespace game {

void PlayerComboAttackSystem::Run() {}

}  // namespace game
