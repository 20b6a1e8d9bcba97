#include "enemies/PointsColorSystem.h"

namespace game {

void PointsColorSystem::Run() {}

}  // namespace game
