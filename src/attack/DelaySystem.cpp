#include "attack/DelaySystem.h"

namespace game {

void DelaySystem::Run() {}

}  // namespace game
