#include "attack/LineRenderGrabSystem.h"

namespace game {

void LineRenderGrabSystem::Run() {}

}  // namespace game
