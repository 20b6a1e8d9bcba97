#pragma once

namespace game {

/// Registers every component record of the game by its name, with its fields, so that scene files can
/// list components and every component of a world can be read out. Safe to call more than once.
void RegisterComponentTypes();

}  // namespace game
