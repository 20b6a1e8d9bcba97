#include "player/PlayerReloadSystem.h"

namespace game {

void PlayerReloadSystem::Run() {}

}  // namespace game
