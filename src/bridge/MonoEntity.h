#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// A scene object whose listed component records become an entity.
class MonoEntity : public engine::Behaviour {};

}  // namespace game
