/*
 * Turns engine meshes into vertex and index buffers and hands them out for instanced drawing. Get
 * finds a mesh by address and, when it is new or changed, goes through CopyOf, which flattens it
 * to MeshData, hashes that and reuses a live copy with equal data. Pose skips this sharing and
 * uploads a skinned renderer's baked mesh again on each call. The entries own the shared copies
 * while the content index holds weak references, so Prune can free what has gone. GpuMesh calls GL
 * from constructor to destructor, so a context must be current throughout.
 */
#include "render/MeshCache.h"

#include <algorithm>
#include <vector>

#include "engine/render/SkinnedMeshRenderer.h"

namespace render {

namespace {

// Locations 0 and 1 carry position and normal, so the nine instance attributes take 2 to 10.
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
    // A matrix takes one location per column. Divisor 1 steps these attributes once per copy
    // instead of once per vertex; their pointers are set in DrawInstanced, where the instance
    // buffer is known.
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

MeshData MeshData::Of(const engine::Mesh& mesh) {
    MeshData data;
    if (!IndicesValid(mesh)) return data;
    const engine::Mesh* source = &mesh;
    engine::Mesh withNormals;
    if (mesh.normals.size() != mesh.VertexCount()) {
        if (!mesh.normals.empty()) return data;
        // The source mesh is const, so the normals are computed on a local copy that must outlive
        // the loop below.
        withNormals = mesh;
        withNormals.RecalculateNormals();
        source = &withNormals;
    }
    data.vertices.reserve(source->VertexCount() * 6);
    for (size_t i = 0; i < source->VertexCount(); ++i) {
        const engine::Vec3 p = source->positions[i], n = source->normals[i];
        data.vertices.insert(data.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    data.indices = mesh.indices;
    return data;
}

void GpuMesh::Upload(const MeshData& data) {
    engine::Vec3 lo(0), hi(0);
    for (size_t i = 0; i < data.vertices.size(); i += 6) {
        const engine::Vec3 p(data.vertices[i], data.vertices[i + 1], data.vertices[i + 2]);
        // The first vertex seeds both corners. Starting from zero would pull the origin into the
        // box: a mesh spanning x 2 to 5 would report a MinX of 0.
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    minX_ = lo.x;
    maxX_ = hi.x;
    const engine::Vec3 extent = hi - lo;
    const float largest = std::max({extent.x, extent.y, extent.z});
    // The tolerance is relative to size: a 2 × 1 × 0 quad has largest 2 and smallest 0, so it is
    // flat. A mesh with no extent at all is not.
    flat_ = largest > 0 && std::min({extent.x, extent.y, extent.z}) <= largest * 1e-5f;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                 data.vertices.data(), GL_DYNAMIC_DRAW);
    // The vertex array remembers its index buffer, so binding vao_ is enough here; the
    // GL_ARRAY_BUFFER binding is not part of it and is made explicitly above.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(data.indices.size());
}

void GpuMesh::DrawInstanced(GLuint instances, size_t byteOffset, GLsizei count) const {
    if (indexCount_ == 0 || count <= 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // The instance attributes, in MeshInstance's order: 4 + 3 columns, the colour, the parameters.
    constexpr GLsizei stride = sizeof(MeshInstance);
    const int widths[] = {4, 4, 4, 4, 3, 3, 3, 4, 4};
    size_t offset = byteOffset;
    // The pointers are set again on each draw because byteOffset selects the first record. From
    // offset 0 the normal matrix starts at byte 64, the colour at 100 and the parameters at 116,
    // which ends the record at 132, the stride.
    for (GLuint i = 0; i < 9; ++i) {
        glVertexAttribPointer(kFirstInstanceAttribute + i, widths[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
        offset += static_cast<size_t>(widths[i]) * sizeof(float);
    }
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
    glBindVertexArray(0);
}

namespace {

// FNV-1a over the bytes of the mesh's data.
uint64_t HashOf(const MeshData& data) {
    uint64_t h = 1469598103934665603ull;
    auto add = [&h](const void* bytes, size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    add(data.vertices.data(), data.vertices.size() * sizeof(float));
    add(data.indices.data(), data.indices.size() * sizeof(uint32_t));
    return h;
}

}  // namespace

std::shared_ptr<MeshCache::Shared> MeshCache::CopyOf(const engine::Mesh& mesh) {
    MeshData data = MeshData::Of(mesh);
    const uint64_t hash = HashOf(data);
    // Different contents can share a hash, so the data itself is compared before a copy is reused.
    // An expired entry fails to lock and is passed over.
    for (auto [it, end] = byContents_.equal_range(hash); it != end; ++it)
        if (std::shared_ptr<Shared> copy = it->second.lock(); copy && copy->data == data) return copy;
    auto copy = std::make_shared<Shared>();
    // Upload reads the data, so it must come before the move.
    copy->gpu.Upload(data);
    copy->data = std::move(data);
    byContents_.emplace(hash, copy);
    return copy;
}

const GpuMesh& MeshCache::Get(const std::shared_ptr<engine::Mesh>& mesh) {
    Entry& e = entries_[mesh.get()];
    // A new mesh at the address of a gone one has a source that no longer locks to it.
    if (!e.copy || e.source.lock() != mesh || e.revision != mesh->Revision()) {
        // A changed mesh gets another copy and the old one is not overwritten, since other meshes
        // may still be drawing from it.
        e.copy = CopyOf(*mesh);
        e.source = mesh;
        e.revision = mesh->Revision();
    }
    return e.copy->gpu;
}

const GpuMesh& MeshCache::Pose(engine::SkinnedMeshRenderer& renderer) {
    PoseEntry& e = poses_[&renderer];
    // A new renderer at the address of a gone one starts afresh.
    if (!e.gpu || e.renderer.Get() != &renderer) {
        e.renderer = engine::Ref<engine::SkinnedMeshRenderer>(renderer);
        e.gpu = std::make_unique<GpuMesh>();
    }
    // baked_ is scratch space reused between renderers; its contents matter only until the upload.
    renderer.BakeMesh(baked_);
    e.gpu->Upload(baked_);
    return *e.gpu;
}

void MeshCache::Prune() {
    // Entries go first: dropping them releases the last owners of unused copies, which lets the
    // next line find those expired.
    std::erase_if(entries_, [](const auto& item) { return item.second.source.expired(); });
    std::erase_if(byContents_, [](const auto& item) { return item.second.expired(); });
    std::erase_if(poses_, [](const auto& item) { return !item.second.renderer; });
}

}  // namespace render
