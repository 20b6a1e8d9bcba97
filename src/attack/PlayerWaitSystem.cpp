#include "attack/PlayerWaitSystem.h"

namespace game {

void PlayerWaitSystem::Run() {}

}  // namespace game
