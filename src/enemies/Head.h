#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// A head that a "Player" volume knocks loose.
class Head : public engine::Behaviour {};

}  // namespace game
