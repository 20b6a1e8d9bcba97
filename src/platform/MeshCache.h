#pragma once

#include "platform/Gl.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"

namespace render {

/// What each drawn copy of a mesh brings to the GPU: its model matrix, the normal matrix, the colour,
/// (fill, fade, start and end of the fill along the mesh's x), and for a skinned copy where its
/// matrices start in the frame's bone palette (−1 for none).
struct MeshInstance {
    engine::Mat4 model{1};
    glm::mat3 normal{1};
    engine::Vec4 color{1};
    engine::Vec4 params{2, 1, 0, 1};
    float skin = -1;
};
static_assert(sizeof(MeshInstance) == 34 * sizeof(float));

/// What a mesh gives the GPU: interleaved position and normal (smooth normals made for a mesh without
/// them), 32-bit indices, and for a skinned mesh four (palette slot, weight) pairs a vertex. Empty for
/// a mesh that cannot be drawn: an index outside its vertices, a triangle list cut short or a normal
/// array of the wrong length.
struct MeshData {
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    /// Four slots then four weights a vertex, the weights summing to 1. Slot 0 is the renderer's own
    /// matrix, slot i + 1 the mesh's bone i (as SkinnedMeshRenderer::AppendSkinMatrices lays them
    /// out); a bone index outside the bind poses, or a vertex without weights, follows slot 0.
    std::vector<float> bones;

    static MeshData Of(const engine::Mesh& mesh);
    /// `mesh` in its bind pose with its bone weights, to be skinned on the GPU.
    static MeshData Skinned(const engine::Mesh& mesh);
    friend bool operator==(const MeshData&, const MeshData&) = default;
};

/// One mesh on the GPU.
class GpuMesh {
  public:
    GpuMesh();
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Replaces the contents with `mesh`'s.
    void Upload(const engine::Mesh& mesh) { Upload(MeshData::Of(mesh)); }
    void Upload(const MeshData& data);
    /// Draws `count` copies with the program in use, their MeshInstance records `byteOffset` bytes into
    /// `instances` (a buffer of MeshInstance). Leaves its vertex array bound, for the next draw to bind
    /// its own.
    void DrawInstanced(GLuint instances, size_t byteOffset, GLsizei count) const;
    bool Empty() const { return indexCount_ == 0; }
    int IndexCount() const { return indexCount_; }
    bool Skinned() const { return skinned_; }
    /// The mesh's extent along its own x (where a fill runs).
    float MinX() const { return minX_; }
    float MaxX() const { return maxX_; }
    /// All its vertices lie in one plane of its axes (a quad, a bar): it has no back to hide.
    bool Flat() const { return flat_; }
    /// Its triangles close a surface, each edge shared by two of them wound opposite ways: from outside
    /// only its front faces show, so its back faces need not be drawn.
    bool Closed() const { return closed_; }

  private:
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0, bones_ = 0;
    // Where the vertex array's instance attributes point now (none yet).
    mutable GLuint pointedBuffer_ = 0;
    mutable size_t pointedOffset_ = 0;
    GLsizei indexCount_ = 0;
    float minX_ = 0, maxX_ = 0;
    bool flat_ = false;
    bool closed_ = false;
    bool skinned_ = false;
};

/// GPU copies of the meshes that renderers draw, uploaded once per mesh revision: as they are, or in
/// their bind pose with their bone weights for skinned renderers, whose poses the GPU makes. Meshes with
/// the same contents (the same box on many renderers, the same limb on many figures) share one copy, so
/// that they can be drawn in one batch.
class MeshCache {
  public:
    /// The GPU copy of `mesh`'s contents, made now when the mesh is new or its Revision() changed. Valid
    /// until Prune.
    /// The copy holds the mesh moved and scaled to span −1 to 1 on each axis it spans, so that the same
    /// shape at any size (boxes, spheres) shares one; `place` takes it back to the mesh's own space.
    const GpuMesh& Get(const std::shared_ptr<engine::Mesh>& mesh, engine::Mat4& place);
    /// The same for the mesh of a skinned renderer, to be skinned on the GPU. When every vertex follows
    /// one palette slot alone (a limb on one bone), the copy is a plain mesh and `rigidSlot` names the
    /// slot whose matrix places it whole; else `rigidSlot` is −1.
    const GpuMesh& GetSkinned(const std::shared_ptr<engine::Mesh>& mesh, int& rigidSlot, engine::Mat4& place);
    /// Drops the copies of meshes that no longer exist; call it once a frame. A frame that looked up every
    /// cached mesh has none to drop, and costs nothing.
    void Prune();
    size_t Size() const { return plain_.size() + skinned_.size(); }

  private:
    struct Shared {
        MeshData data;
        GpuMesh gpu;
    };
    struct Entry {
        std::weak_ptr<engine::Mesh> source;
        uint64_t revision = 0;
        std::shared_ptr<Shared> copy;
        int rigidSlot = -1;
        engine::Mat4 place{1};
        uint64_t lookedUp = 0;  // the last frame it was looked up in
    };
    using Entries = std::unordered_map<const engine::Mesh*, Entry>;
    const Entry& Find(Entries& entries, const std::shared_ptr<engine::Mesh>& mesh, bool skinned);
    std::shared_ptr<Shared> CopyOf(MeshData data);

    Entries plain_, skinned_;
    std::unordered_multimap<uint64_t, std::weak_ptr<Shared>> byContents_;
    uint64_t frame_ = 1;
    size_t lookedUp_ = 0;       // entries looked up this frame
    bool copiesLetGo_ = false;  // some entry let go of its copy since the last Prune
};

}  // namespace render
