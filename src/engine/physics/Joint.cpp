/*
 * Binds the joint's data fields by name, joins the joint to the physics module when it is enabled
 * and takes it out when disabled.
 */
#include "engine/physics/Joint.h"

#include "engine/data/FieldBinder.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

void Joint::Fields(FieldBinder& b) {
    b.Field("connectedBody", &Joint::connectedBody);
    b.Field("anchor", &Joint::anchor);
    b.Field("angularLower", &Joint::angularLower);
    b.Field("angularUpper", &Joint::angularUpper);
}

void Joint::OnEnable() {
    physics_.Join(*this);
}

void Joint::OnDisable() {
    physics_.Leave(*this);
}

}  // namespace engine
