#include "player/PlayerRotateToPointSystem.h"

namespace game {

void PlayerRotateToPointSystem::Run() {}

}  // namespace game
