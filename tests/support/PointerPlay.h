#pragma once

#include <ostream>

#include "actors/PointType.h"
#include "support/LevelFixture.h"

namespace fixture {

// A player's thumb for a level played on its orbit: it looks at the screen (which markers show,
// where the aim line runs, whether the fighter is back under its control) and acts only through
// taps, the joystick and lifts of the finger.

/// What one attack struck: the enemy being fought at the launch and the point the aim held.
struct StrikeMade {
    int enemy;
    game::PointType point;
    bool operator==(const StrikeMade&) const = default;
};

/// Test failures show a strike as "enemy 1 RightHand".
void PrintTo(const StrikeMade& strike, std::ostream* out);

/// From a freshly loaded level: taps to start, and in the intro puts the thumb on the joystick, which
/// starts play; holds it still until the fighter has taken up its orbit, so that nothing launches
/// unasked. Throws if the level never gets there.
void PlayToPlayingThumbOnStick(GameWorld& w);

/// Rests the thumb on the joystick until the fighter is back under control, steers the aim line up or
/// down onto the first point of the current enemy whose marker shows, lifts the finger once the aim
/// holds that point, and rests the thumb again until the attack is over. Throws if the aim never
/// holds the point, the attack never launches or it never ends.
StrikeMade AimAndStrikeNextPoint(GameWorld& w);

}  // namespace fixture
