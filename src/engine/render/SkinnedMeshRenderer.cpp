/*
 * Turns the current bone poses into skinning matrices and applies them on the CPU. Prepare gathers
 * one matrix per bind pose through BoneMatrix, VertexMatrix blends them for a vertex, and
 * SkinnedWorldPositions and BakeMesh move the mesh with the result. AppendSkinMatrices and
 * SkinMatrix give out the same matrices with the renderer's own in front, so bone i sits at slot i
 * + 1. BindToBones works the other way, deriving bind poses and weights from where the bones
 * stand; the "skin" field reaches it through ReadSkin.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include "engine/data/FieldBinder.h"
#include "engine/render/MeshField.h"

namespace engine {

SkinnedMeshRenderer::Skinning SkinnedMeshRenderer::Prepare() const {
    Skinning s;
    s.rendererToWorld = node().LocalToWorld();
    // The bind poses set the count, not `bones`: surplus bones are ignored, and a bind pose
    // without a bone still gets a matrix, which keeps the indices in the weights aligned.
    size_t count = sharedMesh ? sharedMesh->bindPoses.size() : 0;
    s.boneMatrices.reserve(count);
    for (size_t i = 0; i < count; ++i) s.boneMatrices.push_back(BoneMatrix(i, s.rendererToWorld));
    return s;
}

// A bone that is missing or gone holds its vertices where the renderer is.
Mat4 SkinnedMeshRenderer::BoneMatrix(size_t i, const Mat4& rendererToWorld) const {
    // Only `bones` is range-checked here; callers keep i below the bind pose count and make sure
    // there is a mesh.
    Node* bone = i < bones.size() ? bones[i].Get() : nullptr;
    // Read from right to left: the bind pose takes a vertex from mesh space into the bone's space,
    // then the bone's world matrix carries it into the world.
    return bone ? bone->LocalToWorld() * sharedMesh->bindPoses[i] : rendererToWorld;
}

// Needs a mesh, and an `s` that Prepare made from that same mesh.
Mat4 SkinnedMeshRenderer::VertexMatrix(const Skinning& s, size_t vertex) const {
    if (vertex >= sharedMesh->boneWeights.size()) return s.rendererToWorld;
    const BoneWeight& w = sharedMesh->boneWeights[vertex];
    Mat4 blend(0);
    float total = 0;
    for (int k = 0; k < 4; ++k) {
        float weight = w.weight[k];
        if (weight <= 0) continue;
        int index = w.index[k];
        const Mat4& bone = index >= 0 && static_cast<size_t>(index) < s.boneMatrices.size()
                               ? s.boneMatrices[static_cast<size_t>(index)]
                               : s.rendererToWorld;
        // Weights of 0.5 and 0.25 give a total of 0.75, and dividing by it below makes them 2/3
        // and 1/3.
        blend += bone * weight;
        total += weight;
    }
    // Weights that do not sum to 1 are normalised; none at all leave the vertex unskinned.
    return total > 0 ? blend * (1 / total) : s.rendererToWorld;
}

std::vector<Vec3> SkinnedMeshRenderer::SkinnedWorldPositions() const {
    std::vector<Vec3> out;
    if (!sharedMesh) return out;
    Skinning s = Prepare();
    out.reserve(sharedMesh->positions.size());
    for (size_t v = 0; v < sharedMesh->positions.size(); ++v)
        out.push_back(Vec3(VertexMatrix(s, v) * Vec4(sharedMesh->positions[v], 1)));
    return out;
}

void SkinnedMeshRenderer::AppendSkinMatrices(std::vector<Mat4>& out) const {
    // As Prepare makes them, straight into `out`: the backend asks every frame for every figure.
    const Mat4 rendererToWorld = node().LocalToWorld();
    out.push_back(rendererToWorld);
    const size_t count = sharedMesh ? sharedMesh->bindPoses.size() : 0;
    for (size_t i = 0; i < count; ++i) out.push_back(BoneMatrix(i, rendererToWorld));
}

Mat4 SkinnedMeshRenderer::SkinMatrix(size_t slot) const {
    const Mat4 rendererToWorld = node().LocalToWorld();
    const size_t count = sharedMesh ? sharedMesh->bindPoses.size() : 0;
    // With three bind poses, slots 1 to 3 give bones 0 to 2, while slot 0 and slot 4 onwards give
    // the renderer's own matrix.
    return slot == 0 || slot > count ? rendererToWorld : BoneMatrix(slot - 1, rendererToWorld);
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out, bool useScale) const {
    // `out` must not be the shared mesh itself, because it is emptied before the source is read.
    out.Clear();
    if (!sharedMesh) return;
    const Mesh& src = *sharedMesh;
    Skinning s = Prepare();
    // Without `useScale` only position and rotation are undone, so the scale stays in the
    // vertices: on a node scaled by 2, an unskinned vertex at x = 1 bakes to x = 2, and to x = 1
    // with `useScale`.
    Mat4 worldToBake =
        useScale
            ? node().WorldToLocal()
            : glm::inverse(glm::translate(Mat4(1), node().Position()) * glm::mat4_cast(node().Rotation()));
    out.positions.reserve(src.positions.size());
    for (size_t v = 0; v < src.positions.size(); ++v) {
        Mat4 toBake = worldToBake * VertexMatrix(s, v);
        out.positions.push_back(Vec3(toBake * Vec4(src.positions[v], 1)));
        if (v < src.normals.size()) {
            // The inverse transpose keeps normals square to their surface under non-uniform scale.
            Vec3 n = glm::transpose(glm::inverse(glm::mat3(toBake))) * src.normals[v];
            // A length that is nearly zero or not a number fails the test below, and the source
            // normal is kept instead of dividing by it.
            float len = glm::length(n);
            out.normals.push_back(len > 1e-12f ? n / len : src.normals[v]);
        }
    }
    out.uvs = src.uvs;
    out.indices = src.indices;
    out.MarkChanged();
}

// `mesh` and every bone are dereferenced unchecked, so the caller must pass a mesh and live nodes,
// as ReadSkin sets out to do.
void SkinnedMeshRenderer::BindToBones(std::shared_ptr<Mesh> mesh, std::vector<Ref<Node>> boneNodes) {
    Mat4 worldToRenderer = node().WorldToLocal();
    std::vector<Vec3> origins;
    mesh->bindPoses.clear();
    for (const Ref<Node>& bone : boneNodes) {
        Mat4 boneInRenderer = worldToRenderer * bone->LocalToWorld();
        // Column 3 of the matrix is its translation, which is the bone's origin in the space the
        // mesh positions use.
        origins.push_back(Vec3(boneInRenderer[3]));
        mesh->bindPoses.push_back(glm::inverse(boneInRenderer));
    }
    // Without bones the weights stay empty, and VertexMatrix then falls back to the renderer's
    // matrix for every vertex.
    mesh->boneWeights.assign(origins.empty() ? 0 : mesh->positions.size(), BoneWeight{});
    for (size_t v = 0; v < mesh->boneWeights.size(); ++v) {
        size_t nearest = 0;
        for (size_t i = 1; i < origins.size(); ++i)
            if (glm::distance(mesh->positions[v], origins[i]) <
                glm::distance(mesh->positions[v], origins[nearest]))
                nearest = i;
        mesh->boneWeights[v].index[0] = static_cast<int>(nearest);
        mesh->boneWeights[v].weight[0] = 1;
    }
    mesh->MarkChanged();
    sharedMesh = std::move(mesh);
    bones = std::move(boneNodes);
}

namespace {

// "skin": {"mesh": {"capsule": [0.3, 2]}, "bones": ["Rig/Arm", "Rig/Arm/Hand"]}, read once the tree
// exists so that the bind poses are the bones' poses as authored.
void ReadSkin(SkinnedMeshRenderer& renderer, const JsonView& json, const FieldContext& context) {
    if (!json.IsObject() || !json.Has("mesh") || !json.Has("bones"))
        json.Fail(R"(a skin {"mesh": a builder mesh, "bones": [node paths]})");
    for (auto& [key, value] : json.Members())
        if (key != "mesh" && key != "bones") value.Fail("a skin member (mesh, bones)");
    std::shared_ptr<Mesh> mesh = ReadMesh(json["mesh"]);
    if (!mesh) json["mesh"].Fail("a builder mesh");
    JsonView list = json["bones"];
    if (!list.IsArray() || list.Size() == 0) list.Fail("an array of one or more bone paths");
    std::vector<Ref<Node>> bones;
    for (const JsonView& path : list.Items()) {
        // A path that leads to no node is reported here, since BindToBones would dereference it.
        Node* bone = ReadNodePath(path, context);
        if (!bone) path.Fail("the path of a bone node");
        bones.emplace_back(bone);
    }
    renderer.BindToBones(std::move(mesh), std::move(bones));
}

}  // namespace

void SkinnedMeshRenderer::Fields(FieldBinder& b) {
    Renderer::Fields(b);
    b.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
    b.Field("bones", &SkinnedMeshRenderer::bones);
    b.Field("rootBone", &SkinnedMeshRenderer::rootBone);
    // Replaces whatever `sharedMesh` and `bones` hold at the time it is read.
    b.Property<SkinnedMeshRenderer>("skin", ReadSkin, FieldBinder::When::AfterTree);
}

}  // namespace engine
