/*
 * Closes a warning ring in time with an enemy's attack by rescaling the canvas's pixelsPerUnit.
 * LateUpdate adds up two clocks, windUp_ while the enemy has an AttackEvent and clip_ otherwise,
 * and Scale turns their sum into a size that runs from StartScale to 1. OnEnable zeroes both
 * clocks and also serves as the reset for a new attack.
 */
#include "scenery/WarningRing.h"

#include <algorithm>

#include "actors/EnemyActor.h"
#include "ecs/World.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/data/FieldBinder.h"
#include "engine/ui/Canvas.h"
#include "records/PlayerComponents.h"
#include "records/StaticData.h"

namespace game {

void WarningRing::OnEnable() {
    windUp_ = 0;
    clip_ = 0;
}

void WarningRing::LateUpdate() {
    engine::Canvas* ring = Ring.Get();
    if (!ring) return;
    // Read once, before the first write below, because later values are already scaled.
    if (pixelsPerUnit_ <= 0) pixelsPerUnit_ = ring->pixelsPerUnit;  // its closed size, as authored
    const EnemyActor* enemy = node().GetInParent<EnemyActor>();
    const ecs::World* world = engine::Registry::Get<ecs::World>();
    // Each commit opens the ring again, whether or not the warning was hidden in between.
    const bool windingUp = enemy && world && world->Has<AttackEvent>(enemy->Entity);
    // Resets on the first frame of the wind-up only; doing so on each frame would hold the ring
    // open.
    if (windingUp && !windingUp_) OnEnable();
    windingUp_ = windingUp;
    const float dt = engine::Time::DeltaTime();
    if (windingUp) {
        windUp_ += dt;
    } else {
        const engine::Animator* animator = enemy ? enemy->Animator.Get() : nullptr;
        // Clip time follows the animator's speed, so a faster clip closes the ring sooner.
        clip_ += dt * (animator ? animator->speed : 1);
    }
    ring->pixelsPerUnit = pixelsPerUnit_ / Scale();
}

float WarningRing::Scale() const {
    const StaticData* settings = engine::Registry::Get<StaticData>();
    const float windUp = settings ? settings->EnemyPreAttackWaitTime : 0;
    const float total = std::max(windUp + BlowAt, 1e-3f);
    // Wind-up time is capped at its planned length, so a late clip cannot close the ring early.
    // With a wind-up of 1, BlowAt 0.5 and 0.2 s of clip, progress is 1.2 / 1.5 = 0.8, and a
    // StartScale of 3 gives 1.4.
    const float progress = std::clamp((std::min(windUp_, windUp) + clip_) / total, 0.0f, 1.0f);
    return StartScale + (1 - StartScale) * progress;
}

void WarningRing::Fields(engine::FieldBinder& b) {
    b.Field("Ring", &WarningRing::Ring);
    b.Field("BlowAt", &WarningRing::BlowAt);
    b.Field("StartScale", &WarningRing::StartScale);
}

}  // namespace game
