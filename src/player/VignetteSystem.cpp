#include "player/VignetteSystem.h"

namespace game {

void VignetteSystem::Run() {}

}  // namespace game
