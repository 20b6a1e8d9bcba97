#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsInternal.h"

namespace engine {

void Joint::OnEnable() {
    App::Current().Get<Physics>().Register(*this);
}

void Joint::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

}  // namespace engine
