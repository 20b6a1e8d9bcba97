#pragma once

#include <cstdint>
#include <string>

namespace ecs {
class World;
}

namespace app {

/// A hash of every component value in `world` that the record registry knows, entity by entity in id
/// order, each record by type name with its fields as written out: equal worlds give equal hashes from
/// run to run and machine to machine.
uint64_t WorldHash(ecs::World& world);

/// The trace line after `frames` frames: "frame 60: Level01 Playing, fighter (0.00, 4.00, 3.00),
/// world 5c0e…" (the hash as 16 hex digits), with ", orbit angle 161.6, height 4.79" while the fighter
/// orbits, or "frame 60: Boot" outside a level.
std::string TraceLine(long frames);

/// "state at frame 31: Level01 PreStart": the scene and game state after `frames` frames (the scene
/// alone outside a level).
std::string StateLine(long frames);

}  // namespace app
