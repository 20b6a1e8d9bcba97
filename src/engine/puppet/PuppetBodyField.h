#pragma once

#include <functional>
#include <string>

#include "engine/data/FieldBinder.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

/// Reads a rigid body given as the path of a node with a Rigidbody, null for none, or a puppet bone's
/// body, `{"puppet": "Puppet", "bone": "Chest"}`, which is found once that puppet has built its bodies
/// from its own bone list. Hands the body (or null) to `store`. Bad data throws DataError.
void ReadBodyOrPuppetBone(const std::function<void(Rigidbody*)>& store, const JsonView& json,
                          const FieldContext& context);

/// Lists a rigid body field that takes either form above:
/// `BodyField(b, "BodyTargetRigidbody", &Point::BodyTargetRigidbody);`.
template <class T>
void BodyField(FieldBinder& b, std::string name, Ref<Rigidbody> T::*member) {
    b.Property<T>(
        std::move(name),
        [member](T& owner, const JsonView& json, const FieldContext& context) {
            Ref<Behaviour> alive(owner);
            ReadBodyOrPuppetBone(
                [alive, member](Rigidbody* body) {
                    if (Behaviour* o = alive.Get()) static_cast<T&>(*o).*member = Ref<Rigidbody>(body);
                },
                json, context);
        },
        FieldBinder::When::AfterTree);
}

}  // namespace engine
