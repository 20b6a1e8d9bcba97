/*
 * Gathers the record registrations of the separate gameplay areas, so that callers need one call.
 */
#include "game/ComponentTypes.h"

#include "actors/RecordFields.h"

namespace game {

void RegisterComponentTypes() {
    RegisterGameFlowRecords();
    RegisterFighterRecords();
    RegisterHitRecords();
    RegisterStrikeRecords();
    RegisterEnemyRecords();
    RegisterSceneOnlyRecords();
}

}  // namespace game
