#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourType.h"
#include "engine/core/ModuleMembers.h"
#include "engine/math/Types.h"

class btRigidBody;

namespace engine {

class FieldBinder;
class Physics;
struct BodyRecord;
struct QueuedPush;

/// How a push is read: Force (newtons, over the fixed step), Impulse (N·s, at once), VelocityChange
/// (m/s, at once, mass ignored), Acceleration (m/s², over the fixed step, mass ignored). Torques alike.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

/// A rigid body on a node: the node's colliders and those of its children (without a Rigidbody of
/// their own) make its shape. Dynamic bodies move their node after every fixed step; kinematic bodies
/// follow their node; moving a dynamic body's node teleports the body. Pushes are queued and applied at
/// the next fixed step. The centre of mass is the volume-weighted centre of its colliders.
class Rigidbody : public Behaviour {
  public:
    /// What a data file may give: a mass from kMinMass to kMaxMass kg, drags from 0 to kMaxDrag.
    static constexpr float kMinMass = 0.001f, kMaxMass = 1e6f, kMaxDrag = 1e6f;
    static void Fields(FieldBinder& b);
    static void Methods(MethodTable<Rigidbody>& t);

    // Its settings may change at any time: each setter tells the physics module, and the change takes
    // effect before the next fixed step or query, also mid-flight.
    /// kg; ignored while kinematic. Values ≤ 0 are read as 1e-3.
    float mass() const { return mass_; }
    void SetMass(float mass) { Set(mass_, mass); }
    /// Linear velocity decays as e^(−drag·t); angular velocity as e^(−angularDrag·t).
    float drag() const { return drag_; }
    void SetDrag(float drag) { Set(drag_, drag); }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag) { Set(angularDrag_, angularDrag); }
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic) { Set(isKinematic_, kinematic); }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool gravity) { Set(useGravity_, gravity); }
    /// True: moved by the simulation and pulled by gravity; false: held kinematic without gravity.
    void SetSimulated(bool simulated) {
        SetKinematic(!simulated);
        SetUseGravity(simulated);
    }

    /// World-space m/s and rad/s; zero while the body is not simulated.
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    /// World position of the centre of mass.
    Vec3 WorldCenterOfMass() const;
    bool IsSleeping() const;
    void WakeUp();

    /// A push through the centre of mass; nothing on a kinematic body.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// World-space torque.
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Torque in the body's own axes (its node's rotation).
    void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// A push at a world point: also turns the body.
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    /// Radial push: at the body's surface point nearest `centre`, away from `centre` lowered by
    /// `upwardsModifier`; strength falls off linearly to 0 at `radius` (world units); bodies beyond it are
    /// untouched; a centre inside the body pushes at full strength through its centre of mass.
    void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    /// Moves the body (and node) to `position`/`rotation` at the next fixed step; a kinematic body sweeps
    /// there and pushes what it meets.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    /// Stable id given at the first registration (0 before).
    int Id() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics;
    friend btRigidBody* BulletBody(Rigidbody& body);
    QueuedPush& Queued(bool move = false);  // this step's pushes; only while registered
    template <class V>
    void Set(V& field, V value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    void Changed();
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    ModuleLink<Physics> physics_;
    BodyRecord* record_ = nullptr;
    int id_ = 0;
};

}  // namespace engine
