#include "platform/MeshCache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <vector>

namespace render {

namespace {

// Position and normal, a skinned mesh's bone slots and weights, then the instance's MeshInstance.
constexpr GLuint kBoneSlotsAttribute = 2, kBoneWeightsAttribute = 3;
constexpr GLuint kFirstInstanceAttribute = 4;
constexpr GLsizei kInstanceAttributes = 10;

// Bad index data would read outside the vertex buffer on the GPU; such a mesh is left undrawn.
bool IndicesValid(const engine::Mesh& mesh) {
    for (uint32_t i : mesh.indices)
        if (i >= mesh.VertexCount()) return false;
    return mesh.indices.size() % 3 == 0;
}

// Whether every edge of `data`'s triangles, its corners matched by position, is run once each way.
// Corners match on a grid a few thousandths of the (normalised) mesh fine, so that a seam or a pole
// made by sines and cosines that do not quite meet still closes.
bool ClosedSurface(const MeshData& data) {
    using Corner = std::array<long, 3>;
    auto corner = [&data](uint32_t i) {
        const float* p = &data.vertices[static_cast<size_t>(i) * 6];
        return Corner{std::lround(p[0] * 2048), std::lround(p[1] * 2048), std::lround(p[2] * 2048)};
    };
    std::map<std::pair<Corner, Corner>, int> runs;  // edge from the lower corner: +1 a run up, −1 down
    for (size_t t = 0; t + 2 < data.indices.size(); t += 3)
        for (size_t k = 0; k < 3; ++k) {
            const Corner a = corner(data.indices[t + k]), b = corner(data.indices[t + (k + 1) % 3]);
            if (a == b) continue;
            runs[std::minmax(a, b)] += a < b ? 1 : -1;
        }
    return !runs.empty() &&
           std::all_of(runs.begin(), runs.end(), [](const auto& r) { return r.second == 0; });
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
    for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + kInstanceAttributes; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    if (bones_) glDeleteBuffers(1, &bones_);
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

MeshData MeshData::Skinned(const engine::Mesh& mesh) {
    MeshData data = Of(mesh);
    if (data.indices.empty()) return data;
    const size_t boneCount = mesh.bindPoses.size();
    data.bones.reserve(mesh.VertexCount() * 8);
    for (size_t v = 0; v < mesh.VertexCount(); ++v) {
        float slots[4] = {0, 0, 0, 0}, weights[4] = {0, 0, 0, 0}, total = 0;
        if (v < mesh.boneWeights.size()) {
            const engine::BoneWeight& w = mesh.boneWeights[v];
            for (int k = 0; k < 4; ++k) {
                if (!(w.weight[k] > 0)) continue;
                const int index = w.index[k];
                const bool known = index >= 0 && static_cast<size_t>(index) < boneCount;
                slots[k] = known ? static_cast<float>(index + 1) : 0;
                weights[k] = w.weight[k];
                total += w.weight[k];
            }
        }
        // Weights that do not sum to 1 are normalised; none at all leave the vertex unskinned.
        if (total > 0)
            for (float& weight : weights) weight /= total;
        else
            weights[0] = 1;
        data.bones.insert(data.bones.end(), slots, slots + 4);
        data.bones.insert(data.bones.end(), weights, weights + 4);
    }
    return data;
}

void GpuMesh::Upload(const MeshData& data) {
    engine::Vec3 lo(0), hi(0);
    for (size_t i = 0; i < data.vertices.size(); i += 6) {
        const engine::Vec3 p(data.vertices[i], data.vertices[i + 1], data.vertices[i + 2]);
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    minX_ = lo.x;
    maxX_ = hi.x;
    const engine::Vec3 extent = hi - lo;
    const float largest = std::max({extent.x, extent.y, extent.z});
    flat_ = largest > 0 && std::min({extent.x, extent.y, extent.z}) <= largest * 1e-5f;
    closed_ = !flat_ && ClosedSurface(data);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    skinned_ = !data.bones.empty();
    if (skinned_) {
        if (!bones_) glGenBuffers(1, &bones_);
        glBindBuffer(GL_ARRAY_BUFFER, bones_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.bones.size() * sizeof(float)),
                     data.bones.data(), GL_STATIC_DRAW);
        glVertexAttribPointer(kBoneSlotsAttribute, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glVertexAttribPointer(kBoneWeightsAttribute, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<const void*>(4 * sizeof(float)));
    }
    for (GLuint a : {kBoneSlotsAttribute, kBoneWeightsAttribute}) {
        if (skinned_)
            glEnableVertexAttribArray(a);
        else
            glDisableVertexAttribArray(a);
    }
    glBindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(data.indices.size());
}

void GpuMesh::DrawInstanced(GLuint instances, size_t byteOffset, GLsizei count) const {
    if (indexCount_ == 0 || count <= 0) return;
    glBindVertexArray(vao_);
    // The vertex array keeps where its instance attributes point, and a scene that holds still draws
    // each mesh from the same place in the instance list frame after frame: re-pointed only on a move.
    if (instances != pointedBuffer_ || byteOffset != pointedOffset_) {
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        // The instance attributes, in MeshInstance's order: 4 + 3 columns, the colour, the parameters,
        // the first palette matrix.
        constexpr GLsizei stride = sizeof(MeshInstance);
        const int widths[kInstanceAttributes] = {4, 4, 4, 4, 3, 3, 3, 4, 4, 1};
        size_t offset = byteOffset;
        for (GLuint i = 0; i < kInstanceAttributes; ++i) {
            glVertexAttribPointer(kFirstInstanceAttribute + i, widths[i], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset));
            offset += static_cast<size_t>(widths[i]) * sizeof(float);
        }
        pointedBuffer_ = instances;
        pointedOffset_ = byteOffset;
    }
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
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
    add(data.bones.data(), data.bones.size() * sizeof(float));
    return h;
}

}  // namespace

std::shared_ptr<MeshCache::Shared> MeshCache::CopyOf(MeshData data) {
    const uint64_t hash = HashOf(data);
    for (auto [it, end] = byContents_.equal_range(hash); it != end; ++it)
        if (std::shared_ptr<Shared> copy = it->second.lock(); copy && copy->data == data) return copy;
    auto copy = std::make_shared<Shared>();
    copy->gpu.Upload(data);
    copy->data = std::move(data);
    byContents_.emplace(hash, copy);
    return copy;
}

namespace {

// The one palette slot every vertex of `data` follows with its whole weight, or −1.
int RigidSlot(const MeshData& data) {
    for (size_t i = 0; i < data.bones.size(); i += 8)
        if (data.bones[i + 4] != 1 || data.bones[i] != data.bones[0]) return -1;
    return data.bones.empty() ? -1 : static_cast<int>(data.bones[0]);
}

// Moves and scales `data` to span −1 to 1 on each axis it spans; returns what takes it back. Values go
// to a grid a millionth of that span fine, so that the same shape made at two sizes comes out the same.
engine::Mat4 Normalise(MeshData& data) {
    engine::Vec3 lo(0), hi(0);
    for (size_t i = 0; i < data.vertices.size(); i += 6) {
        const engine::Vec3 p(data.vertices[i], data.vertices[i + 1], data.vertices[i + 2]);
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    const engine::Vec3 centre = (lo + hi) * 0.5f;
    engine::Vec3 half = (hi - lo) * 0.5f;
    for (int k = 0; k < 3; ++k)
        if (!(half[k] > 0)) half[k] = 1;
    auto snap = [](float v) { return std::round(v * 1048576.0f) / 1048576.0f; };
    for (size_t i = 0; i < data.vertices.size(); i += 6) {
        engine::Vec3 n(data.vertices[i + 3], data.vertices[i + 4], data.vertices[i + 5]);
        n *= half;  // the inverse transpose of the scale's inverse
        const float length = glm::length(n);
        if (length > 0) n /= length;
        for (int k = 0; k < 3; ++k) {
            data.vertices[i + static_cast<size_t>(k)] =
                snap((data.vertices[i + static_cast<size_t>(k)] - centre[k]) / half[k]);
            data.vertices[i + 3 + static_cast<size_t>(k)] = snap(n[k]);
        }
    }
    return glm::translate(engine::Mat4(1), centre) * glm::scale(engine::Mat4(1), half);
}

}  // namespace

const MeshCache::Entry& MeshCache::Find(Entries& entries, const std::shared_ptr<engine::Mesh>& mesh,
                                        bool skinned) {
    Entry& e = entries[mesh.get()];
    if (e.lookedUp != frame_) {
        e.lookedUp = frame_;
        ++lookedUp_;
    }
    // A new mesh at the address of a gone one has another owner; comparing owners takes no lock.
    const bool sameMesh = !e.source.owner_before(mesh) && !mesh.owner_before(e.source);
    if (!e.copy || !sameMesh || e.revision != mesh->Revision()) {
        copiesLetGo_ = copiesLetGo_ || e.copy;
        MeshData data = skinned ? MeshData::Skinned(*mesh) : MeshData::Of(*mesh);
        e.rigidSlot = RigidSlot(data);
        // A rigid limb is drawn as a plain mesh, in one batch with the same shape unskinned.
        if (e.rigidSlot >= 0) data.bones.clear();
        e.place = Normalise(data);
        e.copy = CopyOf(std::move(data));
        e.source = mesh;
        e.revision = mesh->Revision();
    }
    return e;
}

const GpuMesh& MeshCache::Get(const std::shared_ptr<engine::Mesh>& mesh, engine::Mat4& place) {
    const Entry& e = Find(plain_, mesh, false);
    place = e.place;
    return e.copy->gpu;
}

const GpuMesh& MeshCache::GetSkinned(const std::shared_ptr<engine::Mesh>& mesh, int& rigidSlot,
                                     engine::Mat4& place) {
    const Entry& e = Find(skinned_, mesh, true);
    rigidSlot = e.rigidSlot;
    place = e.place;
    return e.copy->gpu;
}

void MeshCache::Prune() {
    // A mesh looked up this frame was alive then; only when some were not can one have gone.
    if (lookedUp_ < plain_.size() + skinned_.size()) {
        auto gone = [](const auto& item) { return item.second.source.expired(); };
        copiesLetGo_ = (std::erase_if(plain_, gone) + std::erase_if(skinned_, gone)) > 0 || copiesLetGo_;
    }
    // A copy outlives every entry that holds it only in this index.
    if (copiesLetGo_) std::erase_if(byContents_, [](const auto& item) { return item.second.expired(); });
    copiesLetGo_ = false;
    lookedUp_ = 0;
    ++frame_;
}

}  // namespace render
