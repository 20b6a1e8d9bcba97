#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

/// An axis-aligned box; an empty one (min > max) grows to the first point it takes.
struct Bounds {
    Vec3 min{1e30f};
    Vec3 max{-1e30f};

    bool Empty() const { return min.x > max.x; }
    Vec3 Center() const { return Empty() ? Vec3(0) : (min + max) * 0.5f; }
    Vec3 Size() const { return Empty() ? Vec3(0) : max - min; }
    void Encapsulate(Vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    /// The box around the eight corners of this one moved by `m`.
    Bounds Transformed(const Mat4& m) const;
};

/// Up to four bones moving a vertex; weights of unused slots are 0.
struct BoneWeight {
    std::array<int, 4> index{0, 0, 0, 0};
    std::array<float, 4> weight{0, 0, 0, 0};
};

/// Triangle mesh data for the renderer: positions in the mesh's own space, optional per-vertex normals,
/// uvs and bone weights (one per vertex when present), indices three per triangle (clockwise seen from
/// the front, left-handed), and one bind pose per bone (the inverse of the bone's world matrix at bind
/// time, taken relative to the skinned renderer). The backend re-uploads it when Revision() changes.
class Mesh {
  public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    std::vector<BoneWeight> boneWeights;
    std::vector<Mat4> bindPoses;

    size_t VertexCount() const { return positions.size(); }
    /// The box around the positions; empty for a mesh without vertices.
    Bounds GetBounds() const;
    /// Area-weighted smooth normals from the triangles; a vertex on no triangle gets (0, 0, 0).
    void RecalculateNormals();
    /// Tells the backend the data changed; call after editing the arrays.
    void MarkChanged() { ++revision_; }
    uint64_t Revision() const { return revision_; }
    void Clear();

    /// A box centred on the origin, `size` world units along each axis, four vertices per face.
    static Mesh Box(Vec3 size);
    /// A UV sphere of `radius` around the origin; `segments` around (at least 3), `rings` pole to pole
    /// (at least 2).
    static Mesh Sphere(float radius, int segments = 16, int rings = 8);
    /// A capsule along y of total `height` (at least 2 × radius), centred on the origin.
    static Mesh Capsule(float radius, float height, int segments = 16, int rings = 8);
    /// A quad in the xy plane, `size` wide and high, facing -z (towards a camera looking along +z).
    static Mesh Quad(Vec2 size);

  private:
    uint64_t revision_ = 0;
};

}  // namespace engine
