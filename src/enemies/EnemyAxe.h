#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// Switches a weapon's volume and glow on and off.
class EnemyAxe : public engine::Behaviour {};

}  // namespace game
