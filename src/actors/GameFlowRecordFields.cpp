/*
 * Registers the events that move a game between its states, and binds the one field among them
 * that is filled here, the state to change to.
 */
#include "actors/RecordFields.h"

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/animation/Animator.h"
#include "engine/data/RecordTypes.h"
#include "engine/physics/Collider.h"
#include "records/Components.h"

namespace game {

using engine::FieldBinder;

void ChangeStateEvent::Fields(FieldBinder& b) {
    // Only names are passed, with no values beside them, so their order has to follow the states'
    // own: "None" first, "Lose" sixth.
    b.Field("NewGameState", &ChangeStateEvent::NewGameState,
            {"None", "Before", "PreStart", "Playing", "Win", "Lose"});
}

void RegisterGameFlowRecords() {
    using engine::RecordTypes;
    RecordTypes::Register<ChangeStateEvent>("ChangeStateEvent");
    RecordTypes::Register<StartGameEvent>("StartGameEvent");
    RecordTypes::Register<WinEvent>("WinEvent");
    RecordTypes::Register<LoseEvent>("LoseEvent");
    RecordTypes::Register<NextEnemyEvent>("NextEnemyEvent");
    RecordTypes::Register<UpdateCurrentEnemyEvent>("UpdateCurrentEnemyEvent");
}

}  // namespace game
