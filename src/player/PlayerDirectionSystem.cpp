#include "player/PlayerDirectionSystem.h"

namespace game {

void PlayerDirectionSystem::Run() {}

}  // namespace game
