#include "player/PlayerPositionSystem.h"

namespace game {

void PlayerPositionSystem::Run() {}

}  // namespace game
