#include "player/RotateAroundSystem.h"

#include <cmath>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "engine/math/Types.h"
#include "player/Smoothing.h"

namespace game {

namespace {

// The lower limit is tested first, so crossed limits give MinHeight below it and MaxHeight otherwise.
float ClampHeight(float y, float minHeight, float maxHeight) {
    if (y < minHeight) return minHeight;
    if (y > maxHeight) return maxHeight;
    return y;
}

bool IsFinite(engine::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

engine::Vec3 RotateAroundSystem::GetPosition(float angle, float floor, float radius) {
    float a = engine::radians(angle);
    return {radius * std::sin(a), floor, radius * std::cos(a)};
}

void RotateAroundSystem::Run() {
    for (auto [entity, player, direction, orbit, speed] : *_orbitFilter) Orbit(orbit, direction);
    for ([[maybe_unused]] auto [entity, player, rotate] : *_turnFilter) TurnToEnemy();
}

void RotateAroundSystem::Orbit(PolarCoordinates& orbit, const Direction& direction) {
    engine::Node& fighter = _runtimeData->Player->node();
    float step = _staticData->FlySideSpeed * engine::Time::DeltaTime();

    // Distance along the circle over its circumference, in degrees; dragging right lowers the angle.
    // A zero or non-finite radius (the fighter right above the centre) has no angle to step: the
    // angle is kept rather than lost to NaN, and the height still applies.
    orbit.Y += direction.value.y * step;
    float angle = engine::Remainder(
        orbit.Angle - direction.value.x * step * 360 / (2 * engine::kPi * orbit.Radius), 360);
    if (std::isfinite(angle)) orbit.Angle = angle;
    orbit.Y = ClampHeight(orbit.Y, orbit.MinHeight, orbit.MaxHeight);

    engine::Vec3 point = orbit.Center + GetPosition(orbit.Angle, orbit.Y, orbit.Radius);
    float fraction = SmoothFraction(_staticData->PlayerRotateAroundSpeed);
    // mix lands exactly on the goal when a long frame makes the fraction 1; a radius that is not finite
    // gives no point to go to, and the fighter stays where it is rather than vanish
    if (IsFinite(point)) fighter.SetPosition(engine::mix(fighter.Position(), point, fraction));
    engine::Quat facingCentre = engine::angleAxis(engine::radians(orbit.Angle + 180), engine::kUp);
    fighter.SetRotation(engine::NLerp(fighter.Rotation(), facingCentre, fraction));
}

void RotateAroundSystem::TurnToEnemy() {
    engine::Node& fighter = _runtimeData->Player->node();
    const engine::Vec3 toEnemy =
        engine::NormalizedOrZero(_runtimeData->CurrentEnemy->MidPoint->Position() - fighter.Position());
    // The horizontal part of the unit direction, deliberately not made unit again.
    engine::Vec3 goal{toEnemy.x, 0, toEnemy.z};
    engine::Vec3 forward = fighter.Forward();
    fighter.SetForward(forward + (goal - forward) * SmoothFraction(_staticData->PlayerRotationSpeed));
}

}  // namespace game
