#pragma once

#include <optional>
#include <vector>

#include "app/BotView.h"

namespace app {

/// A spot on the fighter's orbit: the angle in degrees and the height above the orbit's centre, as the
/// orbit itself counts them.
struct OrbitSpot {
    float angle = 0;
    float height = 0;
};

/// The spot the fighter is steering at now.
OrbitSpot SpotNow(const game::PolarCoordinates& orbit);
/// Where the fighter's root hangs at `spot`.
engine::Vec3 OrbitPosition(const game::PolarCoordinates& orbit, OrbitSpot spot);
/// How far apart two spots lie along the orbit, in world units: the arc and the height together.
float OrbitDistance(const game::PolarCoordinates& orbit, OrbitSpot from, OrbitSpot to);
/// The shortest turn from `from` to `to` in degrees, in (-180, 180].
float AngleTo(float from, float to);

/// The band an enemy strikes at, by the fighter's world height when the strike is launched: 0 low,
/// 1 middle (above 12 and below 16), 2 high (above 16); exactly 16 strikes low.
int StrikeBand(float height);

/// A way to line up the aim with a point.
struct AimPlan {
    OrbitSpot spot;
    engine::Ref<game::Point> point;
};

/// The spot nearest in flight from which the fighter's aim lines up with a point whose marker is up,
/// with some margin on both of the game's measures; the head first when it may be struck, since it
/// finishes the enemy. Spots near one of `tried` are left out, and with `keepClear` spots within reach
/// of an enemy's deadly volume. Nothing when no spot serves.
std::optional<AimPlan> PlanAim(const BotView& view, const std::vector<OrbitSpot>& tried,
                               bool keepClear = false);

/// Whether the fighter at `spot` is out of reach of every deadly volume of the enemy.
bool ClearOfVolumes(const BotView& view, OrbitSpot spot);

/// Whether the fighter's orbit reaches into another strike band than its own.
bool BandsToCross(const BotView& view);

/// What the bot knows of the strike coming at it.
struct StrikeThreat {
    bool launched = false;
    int band = 0;  // the band struck at, once launched
};

/// The nearest spot where the fighter is clear of the enemy's strike: out of every deadly volume's
/// reach and, where the orbit spans more than one band, in another band than the one struck at. While
/// the strike is still winding up, the spot is in the fighter's own band near a border it can cross
/// once the strike is launched. Falls back on the spot farthest from the volumes.
OrbitSpot PlanDodge(const BotView& view, const StrikeThreat& threat);

}  // namespace app
