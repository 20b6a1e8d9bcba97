#include "player/PolarInputSystem.h"

namespace game {

void PolarInputSystem::Run() {}

}  // namespace game
