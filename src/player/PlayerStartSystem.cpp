#include "player/PlayerStartSystem.h"

namespace game {

void PlayerStartSystem::Run() {}

}  // namespace game
