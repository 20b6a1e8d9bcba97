#pragma once

#include <string>
#include <vector>

namespace game {

class Game;
struct StaticData;

/// What a level scene must hold before it may start: the scene's references set, the orbit limits in
/// order, every enemy standing at height 0 with its start point on its facing line, in front of it and
/// away from its centre, and every reference its enemies and their points need (with combos on, a
/// cover for every point, since combo strikes shake it). Each fault is one line naming the scene's
/// file, the object and the field: "data/scenes/Level02.json: Enemy1: position: expected ..., got ...".
/// No faults: empty.
std::vector<std::string> CheckLevel(const Game& game, const StaticData* settings);

}  // namespace game
