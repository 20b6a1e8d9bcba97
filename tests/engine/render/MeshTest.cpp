/*
 * Checks that the built meshes have the expected size, one normal per vertex and triangles wound
 * to match those normals. It then recomputes a box's normals from its triangles and expects the
 * built ones back.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

struct Built {
    const char* name;
    Mesh mesh;
    // Full extents, not half: a capsule of radius 0.5 and height 3 measures 1 × 3 × 1, so its
    // height includes the caps.
    Vec3 size;
};

TEST(MeshTest, BuildersFaceOutwardAndFillTheirBounds) {
    const Built cases[] = {
        {"box", Mesh::Box({2, 4, 6}), {2, 4, 6}},
        {"sphere", Mesh::Sphere(1.5f), {3, 3, 3}},
        {"capsule", Mesh::Capsule(0.5f, 3), {1, 3, 1}},
        {"quad", Mesh::Quad({2, 1}), {2, 1, 0}},
    };
    for (const Built& c : cases) {
        const Mesh& m = c.mesh;
        // Fatal, because the triangle loop below indexes the normals by vertex.
        ASSERT_EQ(m.normals.size(), m.VertexCount()) << c.name;
        ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
        Vec3 size = m.GetBounds().Size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 1e-3f) << c.name;
        EXPECT_NEAR(size.z, c.size.z, 1e-3f) << c.name;
        // Clockwise seen from the front: the face normal of every real triangle agrees with its vertices'.
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                 d = m.positions[m.indices[t + 2]];
            // For a quad facing -z, the edges (0, 1, 0) and (1, 1, 0) cross to (0, 0, -1), towards
            // the viewer.
            Vec3 face = glm::cross(b - a, d - a);
            if (glm::length(face) < 1e-6f) continue;  // the poles' slivers
            EXPECT_GT(glm::dot(face, m.normals[m.indices[t]]), 0) << c.name << " triangle " << t / 3;
        }
    }
    EXPECT_EQ(Mesh::Quad({1, 1}).normals[0], Vec3(0, 0, -1)) << "a quad faces a camera looking along +z";
}

TEST(MeshTest, RecalculatedNormalsAreTheFaceNormalsOfABox) {
    Mesh box = Mesh::Box({1, 1, 1});
    // Copied first, since the recalculation overwrites the normals in place.
    std::vector<Vec3> built = box.normals;
    uint64_t before = box.Revision();
    box.RecalculateNormals();
    EXPECT_GT(box.Revision(), before) << "the backend must see the change";
    for (size_t i = 0; i < built.size(); ++i) {
        EXPECT_NEAR(box.normals[i].x, built[i].x, 1e-6f);
        EXPECT_NEAR(box.normals[i].y, built[i].y, 1e-6f);
        EXPECT_NEAR(box.normals[i].z, built[i].z, 1e-6f);
    }
}

}  // namespace
