#include "attack/PlayerAimRenderSystem.h"

namespace game {

void PlayerAimRenderSystem::Run() {}

}  // namespace game
