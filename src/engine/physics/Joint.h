#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ModuleMembers.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {

class FieldBinder;
class Physics;
class Rigidbody;
struct JointRecord;

/// Joins the Rigidbody on this node to `connectedBody` at `anchor` (this node's frame): the anchor
/// points stay together and the rotation of this body relative to the connected one, about the joint's
/// axes (this node's axes at the moment the joint forms), stays within [angularLower, angularUpper]
/// (radians per axis x, y, z; equal bounds lock the axis, lower > upper leaves it free). The joint forms
/// once both bodies are simulated; joined bodies do not collide with each other.
class Joint : public Behaviour {
  public:
    static void Fields(FieldBinder& b);

    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0};
    Vec3 angularLower{0};
    Vec3 angularUpper{0};

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics;
    ModuleLink<Physics> physics_;
    JointRecord* record_ = nullptr;
};

}  // namespace engine
