#include "player/RotateAroundSystem.h"

namespace game {

void RotateAroundSystem::Run() {}

}  // namespace game
