/*
 * Binds the weapon's enemy reference under the field name "actor".
 */
#include "enemies/Weapon.h"

#include "actors/EnemyActor.h"
#include "engine/data/FieldBinder.h"

namespace game {

void Weapon::Fields(engine::FieldBinder& b) {
    b.Field("actor", &Weapon::actor);
}

}  // namespace game
