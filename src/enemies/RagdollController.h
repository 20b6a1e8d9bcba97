#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// Switches a body between animation and physics.
class RagdollController : public engine::Behaviour {};

}  // namespace game
