#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// Shows an object while the fighter is inside the volume.
class ShowTrigger : public engine::Behaviour {};

}  // namespace game
