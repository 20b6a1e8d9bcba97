/*
 * Manages a renderer's material slots and its membership in the Graphics module. Materials stay
 * shared until materials() or material() is called, which swaps in private copies once; setting
 * shared materials ends that ownership.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"
#include "engine/render/Graphics.h"
#include "engine/render/MaterialField.h"
#include "engine/render/MeshField.h"

namespace engine {

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    ownMaterials_ = false;
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_[0] = std::move(material);
    ownMaterials_ = false;
}

const std::vector<MaterialPtr>& Renderer::materials() {
    if (!ownMaterials_) {
        for (MaterialPtr& m : materials_)
            if (m) m = m->Instance();
        // Later calls return the same copies, which preserves edits made through them.
        ownMaterials_ = true;
    }
    return materials_;
}

MaterialPtr Renderer::material() {
    const auto& own = materials();
    return own.empty() ? nullptr : own[0];
}

Bounds Renderer::WorldBounds() const {
    // The box around the transformed corners can be larger than the tightest one.
    return LocalBounds().Transformed(node().LocalToWorld());
}

void Renderer::OnEnable() {
    graphics_.Join(*this);
}

void Renderer::OnDisable() {
    graphics_.Leave(*this);
}

void Renderer::Fields(FieldBinder& b) {
    // Bound through the setters so that loading also resets `ownMaterials_`.
    b.Property("materials", &Renderer::SetSharedMaterials);
    b.Property("material", &Renderer::SetSharedMaterial);
}

void MeshRenderer::Fields(FieldBinder& b) {
    Renderer::Fields(b);
    b.Field("mesh", &MeshRenderer::mesh);
}

}  // namespace engine
