#pragma once

#include "engine/core/Object.h"

namespace engine {
class Animator;
class Collider;
class FieldBinder;
}  // namespace engine

namespace game {

class EnemyActor;
class Player;
class Point;

/// A component's reference to a scene object: not owned, reads as empty once the object is gone.
template <class T>
using RefTo = engine::Ref<T>;

}  // namespace game
