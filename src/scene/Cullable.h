#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// Scenery that fades while it is in the way.
class Cullable : public engine::Behaviour {};

}  // namespace game
