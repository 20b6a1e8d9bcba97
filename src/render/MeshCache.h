#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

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

/// One mesh on the GPU: interleaved position and normal, and 32-bit indices.
class GpuMesh {
  public:
    GpuMesh();
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Replaces the contents with `mesh`. A mesh without normals gets smooth ones; a mesh with an index
    /// outside its vertices, or with a normal array of the wrong length, is not drawn.
    void Upload(const engine::Mesh& mesh);
    /// Draws `count` copies with the program in use, their MeshInstance records `byteOffset` bytes into
    /// `instances` (a buffer of MeshInstance).
    void DrawInstanced(GLuint instances, size_t byteOffset, GLsizei count) const;
    bool Empty() const { return indexCount_ == 0; }
    /// The mesh's extent along its own x (where a fill runs).
    float MinX() const { return minX_; }
    float MaxX() const { return maxX_; }

  private:
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei indexCount_ = 0;
    float minX_ = 0, maxX_ = 0;
};

/// GPU copies of the meshes that renderers share, uploaded once per mesh revision, and of the poses of
/// skinned renderers, baked and uploaded every frame they are drawn.
class MeshCache {
  public:
    /// The GPU copy of `mesh`, uploaded now when it is new or its Revision() changed. Valid until Prune.
    const GpuMesh& Get(const std::shared_ptr<engine::Mesh>& mesh);
    /// `renderer`'s mesh in its current pose, in the renderer's space without its scale. Valid until Prune.
    const GpuMesh& Pose(engine::SkinnedMeshRenderer& renderer);
    /// Drops the copies of meshes and renderers that no longer exist.
    void Prune();
    size_t Size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<engine::Mesh> source;
        uint64_t revision = 0;
        std::unique_ptr<GpuMesh> gpu;
    };
    struct PoseEntry {
        engine::Ref<engine::SkinnedMeshRenderer> renderer;
        std::unique_ptr<GpuMesh> gpu;
    };
    std::unordered_map<const engine::Mesh*, Entry> entries_;
    std::unordered_map<const engine::SkinnedMeshRenderer*, PoseEntry> poses_;
    engine::Mesh baked_;
};

}  // namespace render
