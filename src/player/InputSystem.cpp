#include "player/InputSystem.h"

namespace game {

void InputSystem::Run() {}

}  // namespace game
