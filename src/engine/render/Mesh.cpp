/*
 * Computes bounds and normals for triangle meshes and builds the primitive shapes. The round
 * shapes take positions, uvs and indices from a shared lathe, then get analytic normals, and a
 * last pass turns their triangles to agree with those normals. That order matters, because the
 * winding pass reads the normals. Edits made here end by raising the revision the backend watches.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

Bounds Bounds::Transformed(const Mat4& m) const {
    Bounds out;
    if (Empty()) return out;
    // The corner's bits pick max or min per axis: corner 5 (binary 101) is max.x, min.y, max.z.
    // All eight are needed because a rotation can make any of them the extreme one.
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 p(corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z);
        out.Encapsulate(Vec3(m * Vec4(p, 1)));
    }
    return out;
}

Bounds Mesh::GetBounds() const {
    Bounds b;
    for (Vec3 p : positions) b.Encapsulate(p);
    return b;
}

void Mesh::RecalculateNormals() {
    // Starts from zero and resizes to one normal per vertex, so old normals never leak into the
    // sums.
    normals.assign(positions.size(), Vec3(0));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // A triangle with an index past the last vertex is skipped rather than read out of range.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Clockwise winding in a left-handed frame: (b - a) × (c - a) points out of the front face.
        Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product is left unnormalised: its length is twice the triangle's area, which
        // gives larger triangles more weight.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // Sums of almost no length are left undivided, which avoids a division by zero.
    for (Vec3& n : normals)
        if (float len = glm::length(n); len > 1e-12f) n /= len;
    MarkChanged();
}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    indices.clear();
    boneWeights.clear();
    bindPoses.clear();
    MarkChanged();
}

namespace {

// Orders each triangle clockwise as seen from the side its vertex normals point to.
void FaceAlongNormals(Mesh& m) {
    // Needs one normal per vertex and indices in range; neither is checked here. Summing the three
    // normals gives the side the triangle should face, and swapping two indices reverses its
    // winding.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) < 0)
            std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
    m.MarkChanged();
}

// Rings of vertices from the top pole down; `radiusAt`/`heightAt` give each ring's radius and height.
template <class RadiusAt, class HeightAt>
Mesh Lathe(int segments, int rings, RadiusAt radiusAt, HeightAt heightAt) {
    Mesh m;
    segments = std::max(segments, 3);
    for (int r = 0; r <= rings; ++r) {
        // Runs to s == segments inclusive: the last column repeats the first one's place but has u
        // = 1 instead of 0, so a texture wraps without running backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
            float radius = radiusAt(r);
            m.positions.push_back({radius * std::cos(phi), heightAt(r), radius * std::sin(phi)});
            m.uvs.push_back({static_cast<float>(s) / static_cast<float>(segments),
                             1 - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    auto row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // `a` is on the upper ring and `b` directly below it. With 16 segments a row is 17
            // vertices, so r = 1, s = 2 gives a = 19, b = 36 and the triangles 19, 20, 36 and 20,
            // 37, 36.
            uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s), b = a + row;
            for (uint32_t i : {a, a + 1, b, a + 1, b + 1, b}) m.indices.push_back(i);
        }
    }
    return m;
}

}  // namespace

Mesh Mesh::Box(Vec3 size) {
    Mesh m;
    Vec3 h = size * 0.5f;
    // Each face: its outward normal and two in-plane axes.
    const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                              {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
                              {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (auto& [n, u, v] : faces) {
        auto base = static_cast<uint32_t>(m.positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (auto& c : corners) {
            // The sum has 1 or -1 in each component, so multiplying by the half size lands on a
            // corner. For size (2, 4, 6) the first one is (1, -1, -1) * (1, 2, 3) = (1, -2, -3).
            m.positions.push_back((n + u * c[0] + v * c[1]) * h);
            m.normals.push_back(n);
            m.uvs.push_back({(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
    }
    FaceAlongNormals(m);
    return m;
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
    rings = std::max(rings, 2);
    auto theta = [rings](int r) {
        return std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(rings);
    };
    Mesh m = Lathe(
        segments, rings, [&](int r) { return radius * std::sin(theta(r)); },
        [&](int r) { return radius * std::cos(theta(r)); });
    m.normals.clear();
    // On a sphere around the origin the position divided by the radius is the unit normal; radius
    // 0 falls back to up.
    for (Vec3 p : m.positions) m.normals.push_back(radius > 0 ? p / radius : Vec3(0, 1, 0));
    FaceAlongNormals(m);
    return m;
}

Mesh Mesh::Capsule(float radius, float height, int segments, int rings) {
    rings = std::max(rings, 2) / 2 * 2;  // even, so that the two caps meet at the equator
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5. A height below twice
    // the radius gives 0, which leaves a sphere.
    float half = std::max(height * 0.5f - radius, 0.0f);
    auto theta = [rings](int r) {
        return std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(rings);
    };
    // The top cap's rings up to the equator, then the bottom cap's from the equator: one extra ring.
    auto ringAngle = [&](int r) { return theta(r <= rings / 2 ? r : r - 1); };
    // With 8 rings, r = 4 and r = 5 both lie on the equator but are shifted up and down, and the
    // strip between them forms the straight side.
    auto shift = [&](int r) { return r <= rings / 2 ? half : -half; };
    Mesh m = Lathe(
        segments, rings + 1, [&](int r) { return radius * std::sin(ringAngle(r)); },
        [&](int r) { return radius * std::cos(ringAngle(r)) + shift(r); });
    m.normals.clear();
    for (Vec3 p : m.positions) {
        // Normals point away from the centre of the vertex's own cap, so they are horizontal along
        // the straight side.
        Vec3 centre(0, p.y > 0 ? half : -half, 0);
        Vec3 d = p - centre;
        float len = glm::length(d);
        m.normals.push_back(len > 0 ? d / len : Vec3(0, 1, 0));
    }
    FaceAlongNormals(m);
    return m;
}

Mesh Mesh::Quad(Vec2 size) {
    Mesh m;
    Vec2 h = size * 0.5f;
    m.positions = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
    m.normals.assign(4, Vec3(0, 0, -1));
    m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Already clockwise seen from -z, matching the normals, so no winding pass is needed.
    m.indices = {0, 2, 1, 0, 3, 2};
    m.MarkChanged();
    return m;
}

}  // namespace engine
