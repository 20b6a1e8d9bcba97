#pragma once

#include "engine/data/FieldBinder.h"
#include "engine/puppet/Puppet.h"

namespace engine {

/// Builds `puppet` from a designer's bone list, once the tree exists (target and visual are node paths):
/// `[{"name": "Hips", "target": "Rig/Hips", "visual": "Model/Hips", "parent": -1, "shape": "capsule",
///    "size": [0.1, 0.4, 0], "center": [0, 0.2, 0], "mass": 1, "angularLower": [-0.6, -0.6, -0.6],
///    "angularUpper": [0.6, 0.6, 0.6]}, ...]`; only "name" and "target" are required, "shape" is
/// "capsule" (radius size.x, length size.y) or "box" (edge lengths), a parent is the index of an
/// earlier bone. A puppet is built once: a second bone list for it throws DataError.
void ReadPuppetBones(Puppet& puppet, const JsonView& json, const FieldContext& context);

}  // namespace engine
