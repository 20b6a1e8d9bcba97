/*
 * Turns the canvas on its node on or off each frame, by whether the attack point above can be
 * fought. The canvas and point are cached between frames, while the enemy, its dead flag and the
 * point's health are read afresh.
 */
#include "scenery/PointLabel.h"

#include "actors/EnemyActor.h"
#include "actors/Point.h"
#include "ecs/World.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/data/FieldBinder.h"
#include "engine/ui/Canvas.h"
#include "records/EnemyComponents.h"
#include "records/PlayerComponents.h"
#include "records/RuntimeData.h"

namespace game {

void PointLabel::LateUpdate() {
    if (!canvas_ || canvas_->IsDestroyRequested()) canvas_ = node().Get<engine::Canvas>();
    engine::Canvas* canvas = canvas_.Get();
    if (!canvas) return;
    const RuntimeData* runtime = engine::Registry::Get<RuntimeData>();
    // A label moved under another point fails the parent test and looks its point up again.
    if (!point_ || point_->IsDestroyRequested() || !node().IsChildOf(point_->node()))
        point_ = node().GetInParent<Point>();
    const Point* point = point_.Get();
    const EnemyActor* enemy = point ? point->Actor.Get() : nullptr;
    // The world is looked up only for a label of the enemy fought: most labels are of the others.
    const bool current = runtime && enemy && enemy == runtime->CurrentEnemy.Get();
    const ecs::World* world = current ? engine::Registry::Get<ecs::World>() : nullptr;
    // The order of the tests matters: `current` holds only when the enemy, and so the point it
    // came from, is not null.
    const bool fought = current && world && !world->Has<DeadFlag>(enemy->Entity) && point->Health > 0;
    if (canvas->enabled() != fought) canvas->SetEnabled(fought);
}

void PointLabel::Fields(engine::FieldBinder&) {}

}  // namespace game
