#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// A test tool: pushes the body under the pointer.
class PuppetHit : public engine::Behaviour {};

}  // namespace game
