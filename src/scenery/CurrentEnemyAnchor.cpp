/*
 * Moves the node towards the current enemy's middle point late in each frame, and leaves it where
 * it is while there is no such enemy or point.
 */
#include "scenery/CurrentEnemyAnchor.h"

#include <algorithm>

#include "actors/EnemyActor.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/data/FieldBinder.h"
#include "records/RuntimeData.h"

namespace game {

void CurrentEnemyAnchor::LateUpdate() {
    auto* runtime = engine::Registry::Get<RuntimeData>();
    EnemyActor* enemy = runtime ? runtime->CurrentEnemy.Get() : nullptr;
    if (!enemy || !enemy->MidPoint) return;
    engine::Vec3 goal = enemy->MidPoint->Position();
    // At Speed 2 a 0.25 s frame covers half the remaining distance. The clamp stops a long frame
    // from overshooting the goal.
    float fraction = std::clamp(Speed * engine::Time::DeltaTime(), 0.0f, 1.0f);
    if (!placed_ || Speed <= 0) fraction = 1;
    node().SetPosition(node().Position() + (goal - node().Position()) * fraction);
    // Set only after a real move, so the first jump waits for an enemy with a middle point.
    placed_ = true;
}

void CurrentEnemyAnchor::Fields(engine::FieldBinder& b) {
    b.Field("Speed", &CurrentEnemyAnchor::Speed);
}

}  // namespace game
