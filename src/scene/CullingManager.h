#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// Finds the scenery that hides the important objects from the camera.
class CullingManager : public engine::Behaviour {};

}  // namespace game
