#include "player/PlayerAnimatorSystem.h"

namespace game {

void PlayerAnimatorSystem::Run() {}

}  // namespace game
