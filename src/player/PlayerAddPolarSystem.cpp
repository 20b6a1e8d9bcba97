#include "player/PlayerAddPolarSystem.h"

namespace game {

void PlayerAddPolarSystem::Run() {}

}  // namespace game
