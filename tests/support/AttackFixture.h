#pragma once

#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "support/LevelFixture.h"

namespace fixture {

// Helpers for driving the fighter's attacks in a test level without its orbit: the fighter stays on
// the first enemy's start point, at world (0, 2, 16), facing the enemy along -z exactly, with its aim
// node at (0, 3, 15.5).

/// Skips the intro: from the next frame on the level is in state Playing, the fighter's starting
/// reload is over and its hover bob is still, so the aim node stays where it was placed. Call after
/// LoadLevel; nothing is chosen before the next frame.
void StartPlaying(GameWorld& w);

/// Puts `point`'s target at the fighter's aim node plus `offset` in the aim's own axes (x right,
/// y up, z ahead); the target keeps its rotation (the test level's face the fighter).
void PlaceTarget(GameWorld& w, game::Point& point, engine::Vec3 offset);

/// The attack chain's components on the fighter's entity, by name in a fixed order, separated by
/// spaces ("AttackFlag MoveFlag PreAttackDelay SetPointFlag").
std::string AttackComponents(GameWorld& w);

/// Traumas of the camera shakes running now, in ascending order.
std::vector<float> RunningShakes(GameWorld& w);

}  // namespace fixture
