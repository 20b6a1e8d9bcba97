#include "player/PlayerFlySinSystem.h"

namespace game {

void PlayerFlySinSystem::Run() {}

}  // namespace game
