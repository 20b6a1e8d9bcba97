#include "player/PlayerMoveToStartPointSystem.h"

namespace game {

void PlayerMoveToStartPointSystem::Run() {}

}  // namespace game
