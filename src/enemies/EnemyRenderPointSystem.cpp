#include "enemies/EnemyRenderPointSystem.h"

#include "actors/EnemyActor.h"
#include "actors/Point.h"
#include "engine/core/Node.h"
#include "records/Components.h"

namespace game {

void EnemyRenderPointSystem::Run() {
    EnemyActor* enemy = _runtimeData->CurrentEnemy.Get();
    if (!enemy) return;
    // A dead enemy keeps the markers its death hid, also when it is the last one and stays current.
    if (_world->Has<DeadFlag>(enemy->Entity)) return;
    bool footCut = _world->Has<FootCutFlag>(enemy->Entity);
    size_t left = enemy->Points.size();
    for (auto& point : enemy->Points) {
        bool shown = true;
        if (point->PointType == PointType::Foot) shown = !footCut;
        if (point->PointType == PointType::Head) shown = left < 3;  // the finishing target
        point->View->SetActive(shown);
    }
}

}  // namespace game
