#pragma once

#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"

namespace engine {

/// Shakes `node`'s local position for `duration` seconds (scaled time) around where it is now:
/// `vibrato` jolts per second, each up to `strength` world units per axis; `randomness` (degrees,
/// 0–180) is how far each jolt may turn away from straight back; `snapping` rounds to whole units;
/// `fadeOut` shrinks the jolts to nothing over the duration. The node ends exactly where it started
/// (unless killed early); a node destroyed meanwhile ends the shake. Jolts draw on `Random`; a shake
/// has 2 to kMaxJolts of them.
inline constexpr int kMaxJolts = 10000;
TweenHandle ShakePosition(Node& node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                          bool snapping = false, bool fadeOut = true);
TweenHandle ShakePosition(Node& node, float duration, float strength, int vibrato = 10, float randomness = 90,
                          bool snapping = false, bool fadeOut = true);

}  // namespace engine
