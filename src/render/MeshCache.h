#pragma once

#include "render/Gl.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Mesh.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace render {

/// What each drawn copy of a mesh brings to the GPU: its model matrix, the normal matrix, the colour
/// and (fill, fade, start and end of the fill along the mesh's x).
struct MeshInstance {
    engine::Mat4 model{1};
    glm::mat3 normal{1};
    engine::Vec4 color{1};
    engine::Vec4 params{2, 1, 0, 1};
};
static_assert(sizeof(MeshInstance) == 33 * sizeof(float));

/// What a mesh gives the GPU: interleaved position and normal (smooth normals made for a mesh without
/// them), and 32-bit indices. Empty for a mesh that cannot be drawn: an index outside its vertices, a
/// triangle list cut short or a normal array of the wrong length.
struct MeshData {
    std::vector<float> vertices;
    std::vector<uint32_t> indices;

    static MeshData Of(const engine::Mesh& mesh);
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
    /// `instances` (a buffer of MeshInstance).
    void DrawInstanced(GLuint instances, size_t byteOffset, GLsizei count) const;
    bool Empty() const { return indexCount_ == 0; }
    /// The mesh's extent along its own x (where a fill runs).
    float MinX() const { return minX_; }
    float MaxX() const { return maxX_; }
    /// All its vertices lie in one plane of its axes (a quad, a bar): it has no back to hide.
    bool Flat() const { return flat_; }

  private:
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei indexCount_ = 0;
    float minX_ = 0, maxX_ = 0;
    bool flat_ = false;
};

/// GPU copies of the meshes that renderers draw, uploaded once per mesh revision, and of the poses of
/// skinned renderers, baked and uploaded every frame they are drawn. Meshes with the same contents (the
/// same box on many renderers) share one copy, so that they can be drawn in one batch.
class MeshCache {
  public:
    /// The GPU copy of `mesh`'s contents, made now when the mesh is new or its Revision() changed. Valid
    /// until Prune.
    const GpuMesh& Get(const std::shared_ptr<engine::Mesh>& mesh);
    /// `renderer`'s mesh in its current pose, in the renderer's space without its scale. Valid until Prune.
    const GpuMesh& Pose(engine::SkinnedMeshRenderer& renderer);
    /// Drops the copies of meshes and renderers that no longer exist.
    void Prune();
    size_t Size() const { return entries_.size(); }

  private:
    struct Shared {
        MeshData data;
        GpuMesh gpu;
    };
    struct Entry {
        std::weak_ptr<engine::Mesh> source;
        uint64_t revision = 0;
        std::shared_ptr<Shared> copy;
    };
    std::shared_ptr<Shared> CopyOf(const engine::Mesh& mesh);
    struct PoseEntry {
        engine::Ref<engine::SkinnedMeshRenderer> renderer;
        std::unique_ptr<GpuMesh> gpu;
    };
    std::unordered_map<const engine::Mesh*, Entry> entries_;
    std::unordered_multimap<uint64_t, std::weak_ptr<Shared>> byContents_;
    std::unordered_map<const engine::SkinnedMeshRenderer*, PoseEntry> poses_;
    engine::Mesh baked_;
};

}  // namespace render
