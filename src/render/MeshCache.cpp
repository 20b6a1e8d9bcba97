#include "render/MeshCache.h"

#include <vector>

#include "engine/render/SkinnedMeshRenderer.h"

namespace render {

namespace {

constexpr GLuint kFirstInstanceAttribute = 2;

// Bad index data would read outside the vertex buffer on the GPU; such a mesh is left undrawn.
bool IndicesValid(const engine::Mesh& mesh) {
    for (uint32_t i : mesh.indices)
        if (i >= mesh.VertexCount()) return false;
    return mesh.indices.size() % 3 == 0;
}

}  // namespace

GpuMesh::GpuMesh() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::Upload(const engine::Mesh& mesh) {
    indexCount_ = 0;
    if (!IndicesValid(mesh)) return;
    const engine::Mesh* source = &mesh;
    engine::Mesh withNormals;
    if (mesh.normals.size() != mesh.VertexCount()) {
        if (!mesh.normals.empty()) return;
        withNormals = mesh;
        withNormals.RecalculateNormals();
        source = &withNormals;
    }
    std::vector<float> vertices;
    vertices.reserve(source->VertexCount() * 6);
    minX_ = source->VertexCount() ? 1e30f : 0;
    maxX_ = source->VertexCount() ? -1e30f : 0;
    for (size_t i = 0; i < source->VertexCount(); ++i) {
        const engine::Vec3 p = source->positions[i], n = source->normals[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        minX_ = std::min(minX_, p.x);
        maxX_ = std::max(maxX_, p.x);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(mesh.indices.size());
}

void GpuMesh::DrawInstanced(GLuint instances, size_t byteOffset, GLsizei count) const {
    if (indexCount_ == 0 || count <= 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // The instance attributes, in MeshInstance's order: 4 + 3 columns, the colour, the parameters.
    constexpr GLsizei stride = sizeof(MeshInstance);
    const int widths[] = {4, 4, 4, 4, 3, 3, 3, 4, 4};
    size_t offset = byteOffset;
    for (GLuint i = 0; i < 9; ++i) {
        glVertexAttribPointer(kFirstInstanceAttribute + i, widths[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
        offset += static_cast<size_t>(widths[i]) * sizeof(float);
    }
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
    glBindVertexArray(0);
}

const GpuMesh& MeshCache::Get(const std::shared_ptr<engine::Mesh>& mesh) {
    Entry& e = entries_[mesh.get()];
    // A new mesh at the address of a gone one has a source that no longer locks to it.
    if (!e.gpu || e.source.lock() != mesh || e.revision != mesh->Revision()) {
        if (!e.gpu) e.gpu = std::make_unique<GpuMesh>();
        e.gpu->Upload(*mesh);
        e.source = mesh;
        e.revision = mesh->Revision();
    }
    return *e.gpu;
}

const GpuMesh& MeshCache::Pose(engine::SkinnedMeshRenderer& renderer) {
    PoseEntry& e = poses_[&renderer];
    // A new renderer at the address of a gone one starts afresh.
    if (!e.gpu || e.renderer.Get() != &renderer) {
        e.renderer = engine::Ref<engine::SkinnedMeshRenderer>(renderer);
        e.gpu = std::make_unique<GpuMesh>();
    }
    renderer.BakeMesh(baked_);
    e.gpu->Upload(baked_);
    return *e.gpu;
}

void MeshCache::Prune() {
    std::erase_if(entries_, [](const auto& item) { return item.second.source.expired(); });
    std::erase_if(poses_, [](const auto& item) { return !item.second.renderer; });
}

}  // namespace render
