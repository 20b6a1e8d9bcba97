#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ModuleMembers.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PropertyBlock.h"

namespace engine {

class FieldBinder;
class Graphics;

/// Something the backend draws with materials: one material per slot (per sub-mesh), either shared
/// with other renderers or this renderer's own copies, plus a per-renderer property block. Disabled,
/// or on an inactive node, it is not drawn.
class Renderer : public Behaviour {
  public:
    /// Which of the engine's renderers it is (a class derived from one is that one), so that a backend
    /// walking every renderer each frame tells them apart without a cast.
    enum class Kind { Other, Mesh, SkinnedMesh, Line };

    Renderer() = default;
    Kind kind() const { return kind_; }

    /// Designer fields: "materials" (the slot array) and "material" (the first slot); see MaterialField.h.
    static void Fields(FieldBinder& b);
    /// The slot array as shared with other renderers; editing a material here changes them all.
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    /// Replaces the whole slot array; the renderer's own copies, if any, are dropped.
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    /// The first slot, or null when there are none.
    MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    /// Puts `material` into the first slot (adding one when there are none).
    void SetSharedMaterial(MaterialPtr material);

    /// This renderer's own materials: on first use every slot is replaced by a copy, so that changes
    /// reach this renderer alone. Later calls return the same copies.
    const std::vector<MaterialPtr>& materials();
    /// The first of materials(), or null when there are no slots.
    MaterialPtr material();
    bool HasOwnMaterials() const { return ownMaterials_; }

    /// Copies the renderer's current property block into `out` (an empty block when none was set).
    void GetPropertyBlock(PropertyBlock& out) const { out = block_; }
    /// Applies a copy of `block`; later edits of `block` need another call.
    void SetPropertyBlock(const PropertyBlock& block) { block_ = block; }
    const PropertyBlock& propertyBlock() const { return block_; }

    /// The box around what is drawn, in the node's own space; empty when nothing is.
    virtual Bounds LocalBounds() const { return {}; }
    /// LocalBounds moved into world space.
    Bounds WorldBounds() const;

    /// Enabled, and on a node active in the hierarchy: the backend draws it.
    bool IsVisible() const { return IsActiveAndEnabled(); }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    explicit Renderer(Kind kind) : kind_(kind) {}

  private:
    Kind kind_ = Kind::Other;
    ModuleLink<Graphics> graphics_;
    std::vector<MaterialPtr> materials_;
    bool ownMaterials_ = false;
    PropertyBlock block_;
};

/// Draws one mesh with the node's transform.
class MeshRenderer : public Renderer {
  public:
    MeshRenderer() : Renderer(Kind::Mesh) {}
    /// Designer fields: the renderer's and "mesh" (see MeshField.h).
    static void Fields(FieldBinder& b);

    /// The mesh drawn; null draws nothing. Shared: several renderers may draw one mesh.
    std::shared_ptr<Mesh> mesh;

    Bounds LocalBounds() const override { return mesh ? mesh->GetBounds() : Bounds{}; }
};

}  // namespace engine
