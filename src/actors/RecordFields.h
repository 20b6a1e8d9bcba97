#pragma once

namespace game {

// The component records by group, each registered by its name with its field list. A group to a file:
// one file for them all grew too slow to build.

/// Registers the level's flow: state changes, start, win, loss, the enemy succession.
void RegisterGameFlowRecords();
/// Registers the fighter's entity: its orbit, flight and steering.
void RegisterFighterRecords();
/// Registers the fighter's contacts and death, and the feedback of a hit (vignette, camera shake).
void RegisterHitRecords();
/// Registers the fighter's attack chain: choosing a point, the wind-up, the dash, the combo, the reload.
void RegisterStrikeRecords();
/// Registers the enemies and their attack points.
void RegisterEnemyRecords();
/// Registers records no system uses, which scene files may still list.
void RegisterSceneOnlyRecords();

}  // namespace game
