#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// A marker.
class Build : public engine::Behaviour {};

}  // namespace game
