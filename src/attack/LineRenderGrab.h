#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// The fighter's two grab lines, growing out towards the chosen point.
class LineRenderGrab : public engine::Behaviour {};

}  // namespace game
