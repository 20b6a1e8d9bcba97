#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// Logs how well this object faces its target.
class DotTargetTest : public engine::Behaviour {};

}  // namespace game
