#pragma once

namespace game {

/// Registers every behaviour type that scenes and prefabs may name, the engine's and the game's, and the
/// game's component records.
/// Safe to call more than once.
void RegisterGameTypes();

}  // namespace game
