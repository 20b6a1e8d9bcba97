/*
 * Turns parts of an enemy into free physical objects. Each release detaches a node where it stands
 * and then hands it to physics: CutPart bakes the skin's current pose into a new mesh,
 * FracturedObject swaps in a prepared broken version, and DistortionObject switches on a body that
 * its Awake had fixed in place. LockRigidbody works the other way and keeps its body kinematic.
 */
#include "actors/BodyParts.h"

#include <algorithm>
#include <memory>

#include "engine/core/FormatVector.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace game {

bool CutPart::Cut() {
    if (cut_) return false;  // the piece is left as it is; the rest of the hit goes on
    if (engine::ParticleEffect* fx = SeverFX.Get()) {
        // Left behind where the cut is made, so that it does not fly off with the piece.
        fx->node().SetParent(nullptr, true);
        fx->Play();
    }
    engine::SkinnedMeshRenderer& skin = *Skin;
    engine::Node& piece = *Mesh;

    auto mesh = std::make_shared<engine::Mesh>();
    auto& volume = piece.Add<engine::MeshCollider>();
    volume.convex = true;
    piece.SetParent(nullptr, true);
    auto* renderer = piece.Get<engine::MeshRenderer>();
    if (!renderer) renderer = &piece.Add<engine::MeshRenderer>();
    // The renderer shares this still empty mesh; BakeMesh fills the same object below, so the
    // baked pose is what it draws.
    renderer->mesh = mesh;
    piece.Add<engine::Rigidbody>();
    piece.SetPositionAndRotation(skin.node().Position(), skin.node().Rotation());
    // With no parent left, a local scale of 1 is also the world scale, so no former ancestor
    // stretches the baked points.
    piece.SetLocalScale(engine::Vec3(1));

    // The pose the animation and the simulated body give the part at this moment.
    skin.BakeMesh(*mesh);
    volume.SetPoints(mesh->positions);  // the volume copies its points: give them once they exist
    skin.SetEnabled(false);
    // From here on PieceBody and PieceRenderer give out the piece's components, and another Cut
    // stops at its first line.
    cut_ = true;
    return true;
}

void CutPart::SetMaterial(const engine::MaterialPtr& material) {
    engine::Renderer* renderer = Mesh->Get<engine::Renderer>();
    if (!renderer) return;
    // A renderer with 3 materials gets the new one 3 times; an empty list is raised to 1, so the
    // material still has a slot.
    size_t slots = std::max<size_t>(1, renderer->sharedMaterials().size());
    renderer->SetSharedMaterials(std::vector<engine::MaterialPtr>(slots, material));
}

engine::Rigidbody* CutPart::PieceBody() const {
    return cut_ ? Mesh->Get<engine::Rigidbody>() : nullptr;
}

engine::MeshRenderer* CutPart::PieceRenderer() const {
    return cut_ ? Mesh->Get<engine::MeshRenderer>() : nullptr;
}

void CutPart::Fields(engine::FieldBinder& b) {
    b.Field("Skin", &CutPart::Skin);
    b.Field("Mesh", &CutPart::Mesh);
    b.Field("SeverFX", &CutPart::SeverFX);
}

void FracturedObject::Awake() {
    if (FracturedView) FracturedView->SetActive(false);
}

void FracturedObject::Fracture() {
    if (FracturedView) {
        // Detached before this node is switched off: as a child of it, the broken version would go
        // inactive too.
        FracturedView->SetParent(nullptr, true);
        FracturedView->SetActive(true);
        node().SetActive(false);
    }
    engine::Vec3 centre = ExplosionPoint->Position();
    // Runs with or without a broken view, so listed bodies are pushed even when nothing was
    // swapped.
    for (auto& body : FracturedRigidbodies) body->AddExplosionForce(Force, centre, 1);
}

void FracturedObject::Fields(engine::FieldBinder& b) {
    b.Field("ExplosionPoint", &FracturedObject::ExplosionPoint);
    b.Field("FracturedView", &FracturedObject::FracturedView);
    b.Field("FracturedRigidbodies", &FracturedObject::FracturedRigidbodies);
    b.Field("Force", &FracturedObject::Force);
}

void FracturedObject::Methods(engine::MethodTable<FracturedObject>& t) {
    t.Add("Fracture", &FracturedObject::Fracture);
}

void DistortionObject::Awake() {
    Disable();
}

void DistortionObject::Hit(engine::Vec3 force, engine::Vec3 torqueForce) {
    (void)torqueForce;
    node().SetParent(nullptr, true);
    // The volume comes on before the body is simulated, and Disable goes in the reverse order, so
    // with both set the body is not simulated without its volume.
    if (Collider) Collider->SetEnabled(true);
    if (Rigidbody) {
        Rigidbody->SetSimulated(true);
        engine::Log::Line(engine::Format("force {0}", force));
    }
}

void DistortionObject::Disable() {
    if (Rigidbody) Rigidbody->SetSimulated(false);
    if (Collider) Collider->SetEnabled(false);
}

void DistortionObject::Fields(engine::FieldBinder& b) {
    b.Field("Rigidbody", &DistortionObject::Rigidbody);
    b.Field("Collider", &DistortionObject::Collider);
}

void DistortionObject::Methods(engine::MethodTable<DistortionObject>& t) {
    t.Add("Disable", &DistortionObject::Disable);
}

void LockRigidbody::Awake() {
    // Looked up here rather than authored, which is why this type binds no fields.
    Rigidbody = engine::Ref<engine::Rigidbody>(node().Get<engine::Rigidbody>());
}

void LockRigidbody::Update() {
    // Repeated on every update, so a body made dynamic elsewhere stays so only until the next one;
    // to release it, disable this behaviour first.
    if (Rigidbody && !Rigidbody->isKinematic()) Rigidbody->SetKinematic(true);
}

}  // namespace game
