#pragma once

#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class FieldBinder;

/// A mesh deformed by bones: each vertex follows up to four bones by its weights (linear-blend
/// skinning). `bones[i]` is the node of the mesh's bone i; its bind pose is `sharedMesh->bindPoses[i]`.
class SkinnedMeshRenderer : public Renderer {
  public:
    SkinnedMeshRenderer() : Renderer(Kind::SkinnedMesh) {}
    static void Fields(FieldBinder& b);
    /// The mesh in its bind pose, with bone weights and bind poses.
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Node>> bones;
    /// The node the skeleton hangs from (the backend's culling reference); may be empty.
    Ref<Node> rootBone;

    /// Writes the mesh as it is deformed now into `out` (positions and normals skinned, the rest
    /// copied), in this renderer's node space without its scale, so a node at this renderer's world
    /// position and rotation with scale 1 shows it where it is; with `useScale`, in the node's full
    /// local space. A bone that is missing or gone counts as the renderer's own node; a vertex whose
    /// weights sum to 0 stays where the unskinned mesh has it. No mesh gives an empty `out`.
    void BakeMesh(Mesh& out, bool useScale = false) const;

    /// Skins `mesh` (in this renderer's node space) to `bones` as they stand now and makes it the
    /// shared mesh: each vertex follows wholly the bone whose origin is nearest (the first on a tie),
    /// and each bind pose is its bone's current pose relative to this renderer. No bones leaves every
    /// vertex unskinned. The mesh's weights and bind poses are overwritten.
    void BindToBones(std::shared_ptr<Mesh> mesh, std::vector<Ref<Node>> bones);

    /// The current skinned vertex positions in world space (what the backend draws).
    std::vector<Vec3> SkinnedWorldPositions() const;

    /// Appends the matrices that skin the mesh into world space as it stands now: first this
    /// renderer's own local-to-world (what a vertex without weights or with a bone index outside the
    /// bind poses follows), then per bind pose its bone's world matrix × the bind pose (the renderer's
    /// own matrix for a bone that is missing or gone). A backend that skins on the GPU uploads these.
    void AppendSkinMatrices(std::vector<Mat4>& out) const;
    /// The one of those matrices at `slot` (0 is the renderer's own), for a limb that follows one alone.
    Mat4 SkinMatrix(size_t slot) const;

    Bounds LocalBounds() const override { return sharedMesh ? sharedMesh->GetBounds() : Bounds{}; }

  private:
    struct Skinning {
        std::vector<Mat4> boneMatrices;  // bone world matrix × bind pose, per bone
        Mat4 rendererToWorld{1};
    };
    Skinning Prepare() const;
    Mat4 BoneMatrix(size_t bone, const Mat4& rendererToWorld) const;  // bone world matrix × bind pose
    Mat4 VertexMatrix(const Skinning& s, size_t vertex) const;
};

}  // namespace engine
