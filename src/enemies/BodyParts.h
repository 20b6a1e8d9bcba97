#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The physical pieces of an enemy that hits act on. They are placed in the scene; their reactions to
// strikes (severing, shattering, dropping, releasing) belong to the hit reactions.

/// The mesh piece a strike severs from the enemy's body.
class CutPart : public engine::Behaviour {};

/// A loose part that every hit releases; its position is where death effects appear.
class DistortionObject : public engine::Behaviour {};

/// A breakable cover over an attack point.
class FracturedObject : public engine::Behaviour {};

/// Holds one rigid body of the enemy kinematic until the enemy loses its first point.
class LockRigidbody : public engine::Behaviour {};

}  // namespace game
