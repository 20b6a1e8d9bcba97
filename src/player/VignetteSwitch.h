#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// A vignette zone: the fighter inside it carries the vignette flag.
class VignetteSwitch : public engine::Behaviour {};

}  // namespace game
