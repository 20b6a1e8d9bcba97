/*
 * Searches the fighter's orbit for a spot to steer to, either one that lines the aim up with an
 * enemy's point or one that keeps out of a strike. Both planners pair each sampled angle with each
 * sampled height and keep the cheapest spot. PlanAim discards unsuitable spots and may return
 * nothing, while PlanDodge only penalises them and so still has an answer when no spot is good.
 * Nothing is remembered between calls; tried spots and the threat come from the caller. Spot
 * heights are relative to the orbit's centre but strike bands use world heights, so Center.y is
 * added before a band is looked up.
 */
#include "app/BotPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "attack/PlayerSetPointSystem.h"
#include "engine/math/Types.h"
#include "player/RotateAroundSystem.h"

namespace app {

namespace {

// Spots are tried this far apart along the orbit and up and down it (world units).
constexpr float kArcStep = 0.4f;
constexpr float kHeightStep = 0.25f;
// The two caps bound a search to 240 * 80 = 19200 spots, however large the orbit is.
constexpr int kMostAngles = 240;
constexpr int kMostHeights = 80;
// An aim lined up by less than this on either measure may not hold while the fighter settles.
constexpr float kAimMargin = 0.03f;
// A spot within this of a tried one (degrees, world units) counts as tried.
constexpr float kTriedAngle = 8;
constexpr float kTriedHeight = 0.6f;
// Room kept between the fighter's volume and a deadly one (world units).
constexpr float kClearance = 1.0f;
// While a strike winds up, the fighter waits at most this far from a border it can cross; once it is
// launched, the fighter keeps at least this far from the band struck at.
constexpr float kStagingReach = 0.3f;
constexpr float kBandMargin = 1.5f;
// Added to a dodge spot's cost for each rule it breaks; it is meant to outweigh travel distance,
// so a longer trip to a clear spot beats a short one to a bad spot.
constexpr float kViolation = 1000;

std::vector<float> Angles(const game::PolarCoordinates& orbit) {
    const float circumference = 2 * engine::kPi * std::max(orbit.Radius, 0.01f);
    // A radius of 5 gives a circumference of 31.4 and so 78 angles; a radius of 100 would give
    // 1570 and is capped at 240. The first angle is the fighter's own, and later ones may pass
    // 360, which AngleTo wraps.
    const int count = std::clamp(static_cast<int>(circumference / kArcStep), 12, kMostAngles);
    std::vector<float> angles;
    for (int i = 0; i < count; ++i) angles.push_back(orbit.Angle + 360.0f * static_cast<float>(i) / count);
    return angles;
}

std::vector<float> Heights(const game::PolarCoordinates& orbit) {
    if (orbit.MinHeight >= orbit.MaxHeight) return {orbit.Y};
    // Both ends of the range are included: a range of 5 gives 21 heights, 0.25 apart. The minimum
    // of 2 keeps the division by count - 1 below from dividing by zero.
    const int count =
        std::clamp(static_cast<int>((orbit.MaxHeight - orbit.MinHeight) / kHeightStep) + 1, 2, kMostHeights);
    std::vector<float> heights;
    for (int i = 0; i < count; ++i)
        heights.push_back(orbit.MinHeight +
                          (orbit.MaxHeight - orbit.MinHeight) * static_cast<float>(i) / (count - 1));
    return heights;
}

engine::Quat FacingCentre(float angle) {
    return glm::angleAxis(glm::radians(angle + 180), engine::Vec3(0, 1, 0));
}

// How far the aim clears the game's own rule for choosing the point: it qualifies above zero.
float AimMargin(const BotView& view, engine::Vec3 origin, engine::Vec3 forward, const SeenPoint& point) {
    return game::MeasureAim(origin, forward, point.position, point.facing)
        .Margin(view.dotAttack, view.dot2Attack);
}

bool Tried(const std::vector<OrbitSpot>& tried, OrbitSpot spot) {
    for (const OrbitSpot& t : tried)
        if (std::abs(AngleTo(t.angle, spot.angle)) < kTriedAngle &&
            std::abs(t.height - spot.height) < kTriedHeight)
            return true;
    return false;
}

// How far the fighter must climb or sink from `height` to reach another band than `band`; infinite
// where the orbit holds no other band.
float ToOtherBand(const game::PolarCoordinates& orbit, const std::vector<float>& heights, float height,
                  int band) {
    // Infinity survives when no sampled height lies in another band, which is why callers test the
    // result with isfinite.
    float nearest = std::numeric_limits<float>::infinity();
    for (float h : heights)
        if (StrikeBand(orbit.Center.y + h) != band) nearest = std::min(nearest, std::abs(h - height));
    return nearest;
}

}  // namespace

OrbitSpot SpotNow(const game::PolarCoordinates& orbit) {
    return {orbit.Angle, orbit.Y};
}

engine::Vec3 OrbitPosition(const game::PolarCoordinates& orbit, OrbitSpot spot) {
    return orbit.Center + game::RotateAroundSystem::GetPosition(spot.angle, spot.height, orbit.Radius);
}

float OrbitDistance(const game::PolarCoordinates& orbit, OrbitSpot from, OrbitSpot to) {
    // Treats the orbit's cylinder as unrolled flat: a quarter turn at radius 4 is an arc of 6.28,
    // and with a climb of 3 the distance is about 6.96.
    const float arc = std::abs(AngleTo(from.angle, to.angle)) * engine::kPi / 180 * orbit.Radius;
    return std::hypot(arc, to.height - from.height);
}

float AngleTo(float from, float to) {
    // The result lies above -180 and up to 180, the short way round: from 350 to 10, fmod gives
    // -340 and the correction makes it 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Takes a world height: 10 is in band 0, 14 in band 1 and 17 in band 2.
int StrikeBand(float height) {
    if (12 < height && height < 16) return 1;
    return height > 16 ? 2 : 0;
}

bool ClearOfVolumes(const BotView& view, OrbitSpot spot) {
    const SeenFighter& fighter = view.fighter;
    if (!fighter.orbit) return true;
    // Carries the volume's present offset from the fighter over to the candidate spot. Volumes
    // that are not live yet count as well.
    const engine::Vec3 centre = OrbitPosition(*fighter.orbit, spot) + fighter.volumeCentre - fighter.position;
    for (const SeenVolume& volume : view.enemy.volumes)
        if (glm::length(centre - volume.centre) < volume.reach + fighter.reach + kClearance) return false;
    return true;
}

bool BandsToCross(const BotView& view) {
    const SeenFighter& fighter = view.fighter;
    if (!fighter.orbit) return false;
    const game::PolarCoordinates& orbit = *fighter.orbit;
    return std::isfinite(ToOtherBand(orbit, Heights(orbit), orbit.Y, StrikeBand(fighter.position.y)));
}

std::optional<AimPlan> PlanAim(const BotView& view, const std::vector<OrbitSpot>& tried, bool keepClear) {
    const SeenFighter& fighter = view.fighter;
    if (!fighter.orbit) return std::nullopt;
    const game::PolarCoordinates& orbit = *fighter.orbit;
    const OrbitSpot now = SpotNow(orbit);
    std::optional<AimPlan> best;
    float bestCost = std::numeric_limits<float>::infinity();
    for (float angle : Angles(orbit)) {
        const engine::Quat facing = FacingCentre(angle);
        const engine::Vec3 forward = glm::normalize(facing * fighter.aimForward);
        for (float height : Heights(orbit)) {
            const OrbitSpot spot{angle, height};
            if (Tried(tried, spot) || (keepClear && !ClearOfVolumes(view, spot))) continue;
            const engine::Vec3 origin = OrbitPosition(orbit, spot) + facing * fighter.aimOffset;
            // Estimated travel time; the floor on the speed avoids dividing by zero.
            const float flight = OrbitDistance(orbit, now, spot) / std::max(view.orbitSpeed, 0.01f);
            for (const SeenPoint& point : view.enemy.points) {
                if (!point.markerShown) continue;
                const float margin = AimMargin(view, origin, forward, point);
                if (margin <= kAimMargin) continue;
                // Lower is better. A head is worth 2 units of travel time, and margin helps only
                // up to 0.2, so a very exact aim does not justify a long trip: a head at flight
                // 1.5 with margin 0.5 costs -0.7, another point at flight 0.5 with margin 0.1
                // costs 0.4.
                const float cost = flight - (point.head ? 2.0f : 0.0f) - std::min(margin, 0.2f);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = AimPlan{spot, point.point};
                }
            }
        }
    }
    return best;
}

OrbitSpot PlanDodge(const BotView& view, const StrikeThreat& threat) {
    const SeenFighter& fighter = view.fighter;
    if (!fighter.orbit) return {};
    const game::PolarCoordinates& orbit = *fighter.orbit;
    const OrbitSpot now = SpotNow(orbit);
    const std::vector<float> heights = Heights(orbit);
    const int ownBand = StrikeBand(fighter.position.y);
    const engine::Vec3 volumeOffset = fighter.volumeCentre - fighter.position;
    // After launch the band that matters is the one struck at, which the fighter may already have
    // left. If no band can be reached, all heights stay clear below and only volumes and distance
    // decide.
    const bool bandsToCross =
        std::isfinite(ToOtherBand(orbit, heights, orbit.Y, ownBand)) ||
        (threat.launched && std::isfinite(ToOtherBand(orbit, heights, orbit.Y, threat.band)));

    std::vector<bool> bandClear(heights.size(), true);
    for (size_t i = 0; i < heights.size() && bandsToCross; ++i) {
        const float y = orbit.Center.y + heights[i];
        const int band = StrikeBand(y);
        // After a launch at band 1, height 17 fails because 15.5 is still in that band, while 18
        // passes. Before launch, the fighter stays in its own band near a border: with heights
        // every 0.25 from 0, 12 passes (12.25 is in band 1) and 11.75 does not.
        bandClear[i] = threat.launched ? band != threat.band && StrikeBand(y - kBandMargin) != threat.band &&
                                             StrikeBand(y + kBandMargin) != threat.band
                                       : band == ownBand && ToOtherBand(orbit, heights, heights[i],
                                                                        ownBand) <= kStagingReach;
    }

    OrbitSpot best = now;
    float bestCost = std::numeric_limits<float>::infinity();
    for (float angle : Angles(orbit)) {
        for (size_t i = 0; i < heights.size(); ++i) {
            const OrbitSpot spot{angle, heights[i]};
            const engine::Vec3 centre = OrbitPosition(orbit, spot) + volumeOffset;
            float cost = OrbitDistance(orbit, now, spot);
            for (const SeenVolume& volume : view.enemy.volumes) {
                const float gap =
                    glm::length(centre - volume.centre) - volume.reach - fighter.reach - kClearance;
                // The gap is negative here, so deeper overlap costs more: a gap of -0.5 adds
                // 1000.5. Among spots that all overlap, the shallower one tends to win.
                if (gap < 0) cost += kViolation - gap;
            }
            if (!bandClear[i]) cost += kViolation;
            if (cost < bestCost) {
                bestCost = cost;
                best = spot;
            }
        }
    }
    return best;
}

}  // namespace app
