#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace render {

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
    /// Draws the triangles with the program in use.
    void Draw() const;
    bool Empty() const { return indexCount_ == 0; }

  private:
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei indexCount_ = 0;
};

/// GPU copies of the meshes that renderers share, uploaded once per mesh revision.
class MeshCache {
  public:
    /// The GPU copy of `mesh`, uploaded now when it is new or its Revision() changed. Valid until Prune.
    const GpuMesh& Get(const std::shared_ptr<engine::Mesh>& mesh);
    /// Drops the copies of meshes that no longer exist.
    void Prune();
    size_t Size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<engine::Mesh> source;
        uint64_t revision = 0;
        std::unique_ptr<GpuMesh> gpu;
    };
    std::unordered_map<const engine::Mesh*, Entry> entries_;
};

}  // namespace render
