#include "attack/PlayerSetPointSystem.h"

namespace game {

void PlayerSetPointSystem::Run() {}

}  // namespace game
