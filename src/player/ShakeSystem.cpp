#include "player/ShakeSystem.h"

namespace game {

void ShakeSystem::Run() {}

}  // namespace game
