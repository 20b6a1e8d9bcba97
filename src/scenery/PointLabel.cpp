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
    engine::Canvas* canvas = node().Get<engine::Canvas>();
    if (!canvas) return;
    const RuntimeData* runtime = engine::Registry::Get<RuntimeData>();
    const ecs::World* world = engine::Registry::Get<ecs::World>();
    const Point* point = node().GetInParent<Point>();
    const EnemyActor* enemy = point ? point->Actor.Get() : nullptr;
    const bool fought = runtime && world && enemy && enemy == runtime->CurrentEnemy.Get() &&
                        !world->Has<DeadFlag>(enemy->Entity) && point->Health > 0;
    if (canvas->enabled() != fought) canvas->SetEnabled(fought);
}

void PointLabel::Fields(engine::FieldBinder&) {}

}  // namespace game
