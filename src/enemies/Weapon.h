#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// A weapon's back-reference to its enemy.
class Weapon : public engine::Behaviour {};

}  // namespace game
