#include "engine/puppet/Puppet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/data/FieldBinder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/PuppetBonesField.h"

namespace engine {

namespace {

/// Implicit spring-damper (stable at any stiffness): the acceleration that, applied over `dt`, takes the
/// error `e` with relative velocity `v` towards zero.
Vec3 Pull(Vec3 e, Vec3 v, float kp, float kd, float dt, float limit) {
    Vec3 a = (kp * (e - dt * v) - kd * v) / (1 + kd * dt + kp * dt * dt);
    float length = glm::length(a);
    return length > limit ? a * (limit / length) : a;
}

/// Rotation taking `from` to `to` as axis × angle (shortest way round).
Vec3 RotationError(Quat from, Quat to) {
    Quat d = glm::normalize(to * glm::inverse(from));
    if (d.w < 0) d = -d;
    float s = std::sqrt(std::max(0.0f, 1 - d.w * d.w));
    if (s < 1e-6f) return Vec3(0);
    float angle = 2 * std::atan2(s, d.w);
    return Vec3(d.x, d.y, d.z) / s * angle;
}

/// glm::slerp to the bit, each sine worked out once: at the drawn skeleton's usual weights, 0 and 1, two
/// of its three sines are of the same angle and the third is of 0.
Quat Slerp(Quat x, Quat y, float a) {
    Quat z = y;
    float cosTheta = glm::dot(x, y);
    if (cosTheta < 0) {
        z = -y;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1 - glm::epsilon<float>()) return glm::slerp(x, y, a);  // a straight mix
    const float angle = std::acos(cosTheta);
    const float s = std::sin(angle);
    auto sine = [angle, s](float t) { return t == angle ? s : t == 0 ? t : std::sin(t); };
    return (sine((1 - a) * angle) * x + sine(a * angle) * z) / s;
}

}  // namespace

void Puppet::Build(const std::vector<PuppetBoneDef>& defs) {
    if (!bones_.empty()) throw SceneError("puppet '" + node().Name() + "' is already built");
    for (size_t i = 0; i < defs.size(); ++i) {
        if (!defs[i].target) throw SceneError("puppet bone '" + defs[i].name + "' has no target");
        if (defs[i].parent >= static_cast<int>(i) || defs[i].parent < -1)
            throw SceneError("puppet bone '" + defs[i].name + "' must come after its parent");
    }
    Node& holder = Node::Create(node().Name() + " Bodies");
    holder.SetLayer(node().Layer());
    holder_ = Ref<Node>(holder);
    for (size_t i = 0; i < defs.size(); ++i) {
        const PuppetBoneDef& def = defs[i];
        Bone bone;
        bone.def = def;
        bone.target = Ref<Node>(def.target);
        bone.visual = Ref<Node>(def.visual);
        Node& body = Node::Create(def.name, &holder);
        body.SetLayer(node().Layer());
        body.SetPositionAndRotation(def.target->TransformPoint(def.center), def.target->Rotation());
        bone.body = Ref<Node>(body);
        if (def.box) {
            auto& box = body.Add<BoxCollider>();
            box.SetSize(def.size);
            bone.collider = &box;
        } else {
            auto& capsule = body.Add<CapsuleCollider>();
            capsule.SetRadius(def.size.x);
            capsule.SetHeight(def.size.y);
            bone.collider = &capsule;
        }
        bone.rigidbody = &body.Add<Rigidbody>();
        bone.rigidbody->SetMass(def.mass);
        bone.rigidbody->SetAngularDrag(0.5f);
        auto& mark = body.Add<PuppetBody>();
        mark.puppet = Ref<Puppet>(this);
        mark.bone = static_cast<int>(i);
        if (def.parent >= 0) {
            auto& joint = body.Add<Joint>();
            joint.connectedBody = Ref<Rigidbody>(bones_[static_cast<size_t>(def.parent)].rigidbody);
            joint.anchor = -def.center;  // the target bone's origin: where it hinges on its parent
            joint.angularLower = def.angularLower;
            joint.angularUpper = def.angularUpper;
        }
        bones_.push_back(std::move(bone));
    }
    apartChecked_ = std::numeric_limits<uint64_t>::max();
    holder.SetActive(IsActiveAndEnabled());
}

void Puppet::SetState(State state) {
    state_ = state;
    for (Bone& b : bones_) b.rigidbody->WakeUp();
}

Rigidbody& Puppet::Body(size_t bone) const {
    return *At(bones_, static_cast<long>(bone)).rigidbody;
}

Collider& Puppet::BoneCollider(size_t bone) const {
    return *At(bones_, static_cast<long>(bone)).collider;
}

int Puppet::FindBone(const std::string& name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].def.name == name) return static_cast<int>(i);
    return -1;
}

int Puppet::BoneOf(const Node& node) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].body.Get() == &node) return static_cast<int>(i);
    return -1;
}

void Puppet::FixedUpdate() {
    const float dt = Time::FixedDeltaTime();
    if (!(dt > 0)) return;
    const float w = state_ == State::Dead ? 0 : std::clamp(pinWeight, 0.0f, 1.0f);
    if (!physics_) physics_ = &App::Current().Get<Physics>();  // found once, not by type every step
    const Vec3 gravity = physics_->Gravity();
    for (Bone& b : bones_) {
        Node* target = b.target.Get();
        Node* body = b.body.Get();
        if (!target || !body || b.rigidbody->isKinematic()) continue;
        // The pose the body should have, and how fast that pose moves (finite difference per step).
        Vec3 position = target->TransformPoint(b.def.center);
        Quat rotation = target->Rotation();
        // How fast that pose moves matters only to a pull; a loose body keeps the pose for the next step.
        Vec3 targetVelocity(0), targetSpin(0);
        if (b.hasLast && w > 0) {
            targetVelocity = (position - b.lastTargetPosition) / dt;
            targetSpin = RotationError(b.lastTargetRotation, rotation) / dt;
        }
        b.lastTargetPosition = position;
        b.lastTargetRotation = rotation;
        b.hasLast = true;
        if (w <= 0) continue;

        Rigidbody& rb = *b.rigidbody;
        Vec3 a = Pull(position - body->Position(), rb.velocity() - targetVelocity, spring * w, damper * w, dt,
                      maxAcceleration);
        if (cancelGravity && rb.useGravity()) a -= gravity * w;
        rb.AddForce(a, ForceMode::Acceleration);
        Vec3 alpha = Pull(RotationError(body->Rotation(), rotation), rb.angularVelocity() - targetSpin,
                          spring * w, damper * w, dt, maxAcceleration);
        rb.AddTorque(alpha, ForceMode::Acceleration);
    }
}

void Puppet::LateUpdate() {
    const float m = std::clamp(mappingWeight, 0.0f, 1.0f);
    if (!DrawnApart()) {
        // A drawn bone moves a later bone's target or body: each is read after the ones before are drawn.
        for (Bone& b : bones_) {
            DrawBone(b, m);
            if (b.drawn) b.drawn->SetPositionAndRotation(b.drawnPosition, b.drawnRotation);
        }
        return;
    }
    // Drawing moves no target and no body: every pose is read first, while the tree stands still and
    // each walk up it is done once for all the bones, then the drawn bones are written in order.
    for (Bone& b : bones_) DrawBone(b, m);
    WriteDrawn();
}

void Puppet::DrawBone(Bone& b, float m) const {
    Node* target = b.target.Get();
    Node* visual = b.visual.Get();
    Node* body = b.body.Get();
    b.drawn = nullptr;
    if (!target || !visual || !body) return;
    if (b.scaleRead == kUnread || Node::ScaleClock() > b.scaleRead) {
        b.targetScale = target->LossyScale();
        b.scaleRead = Node::TransformClock();
    }
    // The simulated bone: the body's pose less the body's offset from the bone.
    Quat simulatedRotation = body->Rotation();
    Vec3 simulatedPosition = body->Position() - simulatedRotation * (b.def.center * b.targetScale);
    b.drawn = visual;
    b.drawnPosition = glm::mix(target->Position(), simulatedPosition, m);
    b.drawnRotation = Slerp(target->Rotation(), simulatedRotation, m);
}

void Puppet::WriteDrawn() {
    // Writing a drawn bone moves none of its parents: a parent's frame, read for one bone, still holds
    // for the bones right after it under the same parent.
    Node::ParentFrame frame;
    for (Bone& b : bones_)
        if (b.drawn) b.drawn->SetPositionAndRotation(b.drawnPosition, b.drawnRotation, frame);
}

bool Puppet::DrawnApart() {
    if (apartChecked_ == Node::ParentClock()) return apart_;
    apart_ = true;
    for (const Bone& drawn : bones_)
        if (const Node* visual = drawn.visual.Get())
            for (const Bone& b : bones_) {
                const Node* target = b.target.Get();
                const Node* body = b.body.Get();
                if ((target && target->IsChildOf(*visual)) || (body && body->IsChildOf(*visual)))
                    apart_ = false;
            }
    apartChecked_ = Node::ParentClock();
    return apart_;
}

void Puppet::PlaceBodiesAtTargets() {
    for (Bone& b : bones_) {
        Node* target = b.target.Get();
        Node* body = b.body.Get();
        if (!target || !body) continue;
        body->SetPositionAndRotation(target->TransformPoint(b.def.center), target->Rotation());
        b.hasLast = false;
    }
}

void Puppet::OnEnable() {
    if (Node* holder = holder_.Get()) {
        PlaceBodiesAtTargets();
        holder->SetActive(true);
        for (Bone& b : bones_) {
            b.rigidbody->SetVelocity(Vec3(0));
            b.rigidbody->SetAngularVelocity(Vec3(0));
        }
    }
}

void Puppet::OnDisable() {
    if (Node* holder = holder_.Get()) holder->SetActive(false);
}

void Puppet::OnDestroy() {
    if (Node* holder = holder_.Get()) Node::Destroy(*holder);
    bones_.clear();
}

void PuppetBody::Fields(FieldBinder& b) {
    b.Field("puppet", &PuppetBody::puppet);
    b.Field("bone", &PuppetBody::bone);
}

void Puppet::Fields(FieldBinder& b) {
    b.Field("pinWeight", &Puppet::pinWeight);
    b.Field("mappingWeight", &Puppet::mappingWeight);
    b.Field("spring", &Puppet::spring);
    b.Field("damper", &Puppet::damper);
    b.Field("maxAcceleration", &Puppet::maxAcceleration);
    b.Field("cancelGravity", &Puppet::cancelGravity);
    b.Property<Puppet>("state", [](Puppet& p, const JsonView& json, const FieldContext&) {
        p.SetState(static_cast<State>(FieldBinder::ReadEnumIndex(json, {"Alive", "Dead"})));
    });
    b.Property<Puppet>("bones", ReadPuppetBones, FieldBinder::When::AfterTree);
}

}  // namespace engine
