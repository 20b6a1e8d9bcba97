#include "scenery/ShowTrigger.h"

#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"
#include "engine/physics/Collider.h"

namespace game {

namespace {
bool IsPlayer(const engine::Collider& volume) {
    return volume.node().Tag() == "Player";
}
}  // namespace

void ShowTrigger::Start() {
    if (ShowObject) ShowObject->SetActive(false);
}

void ShowTrigger::OnTriggerEnter(engine::Collider& other) {
    if (IsPlayer(other) && ShowObject) ShowObject->SetActive(true);
}

// With two "Player" volumes inside, the first to leave hides the object.
void ShowTrigger::OnTriggerExit(engine::Collider& other) {
    if (IsPlayer(other) && ShowObject) ShowObject->SetActive(false);
}

void ShowTrigger::Fields(engine::FieldBinder& b) {
    b.Field("ShowObject", &ShowTrigger::ShowObject);
}

}  // namespace game
