#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// A marker.
class StartPoint : public engine::Behaviour {};

}  // namespace game
