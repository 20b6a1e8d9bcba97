#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/math/Rotation.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// A limb of two unit bones standing up the y axis from the character root: the upper bone at the root,
// the lower bone (the "elbow") one unit above. The renderer sits on the root beside the skeleton.
struct TwoBoneLimb : ::testing::Test {
    App app;
    Node* root = nullptr;
    Node* upper = nullptr;
    Node* lower = nullptr;
    SkinnedMeshRenderer* skin = nullptr;

    struct Vertex {
        const char* name;
        Vec3 bind;
        BoneWeight weights;
    };
    // Hand figures for the elbow bent 90 degrees about +z: a point (x, y) relative to the elbow turns
    // to (-y, x). Blended vertices take the weighted mean of both bones' results.
    std::vector<Vertex> vertices = {
        {"shoulder", {0, 0, 0}, {{0, 0, 0, 0}, {1, 0, 0, 0}}},
        {"elbow", {0, 1, 0}, {{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}}},
        {"elbow side", {0.2f, 1, 0}, {{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}}},
        {"forearm", {0.1f, 1.5f, 0}, {{1, 0, 0, 0}, {1, 0, 0, 0}}},
        {"hand", {0, 2, 0}, {{1, 0, 0, 0}, {1, 0, 0, 0}}},
        {"hand, unnormalised weights", {0, 2, 0}, {{1, 0, 0, 0}, {2, 0, 0, 0}}},
        {"no weights", {0.3f, 0.3f, 0.3f}, {}},
    };

    void SetUp() override {
        root = &Node::Create("Character");
        upper = &Node::Create("Upper", root);
        lower = &Node::Create("Lower", upper);
        lower->SetLocalPosition({0, 1, 0});
        skin = &root->Add<SkinnedMeshRenderer>();
        auto mesh = std::make_shared<Mesh>();
        for (const Vertex& v : vertices) {
            mesh->positions.push_back(v.bind);
            mesh->normals.push_back({1, 0, 0});
            mesh->boneWeights.push_back(v.weights);
        }
        mesh->indices = {0, 1, 2, 2, 3, 4};
        // Bind poses: the inverse of each bone's matrix relative to the renderer at bind time.
        mesh->bindPoses = {Mat4(1), glm::translate(Mat4(1), Vec3(0, -1, 0))};
        skin->sharedMesh = mesh;
        skin->bones = {Ref<Node>(upper), Ref<Node>(lower)};
        skin->rootBone = Ref<Node>(upper);
    }

    void Bend() { lower->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1))); }
};

TEST_F(TwoBoneLimb, BindPoseBakesToTheMeshItself) {
    Mesh baked;
    skin->BakeMesh(baked);
    ASSERT_EQ(baked.positions.size(), vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        ExpectNear(baked.positions[i], vertices[i].bind, vertices[i].name);
    EXPECT_EQ(baked.indices, skin->sharedMesh->indices);
}

TEST_F(TwoBoneLimb, BentElbowMatchesHandFigures) {
    Bend();
    const Vec3 expected[] = {
        {0, 0, 0},           // shoulder: the upper bone did not move
        {0, 1, 0},           // elbow: on the joint, both bones agree
        {0.1f, 1.1f, 0},     // elbow side: mean of (0.2, 1) and (0, 1.2)
        {-0.5f, 1.1f, 0},    // forearm: (0.1, 0.5) from the elbow turns to (-0.5, 0.1)
        {-1, 1, 0},          // hand: (0, 1) from the elbow turns to (-1, 0)
        {-1, 1, 0},          // weights 2 and 0 count as 1 and 0
        {0.3f, 0.3f, 0.3f},  // no weights: stays with the renderer
    };
    Mesh baked;
    skin->BakeMesh(baked);
    ASSERT_EQ(baked.positions.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        ExpectNear(baked.positions[i], expected[i], vertices[i].name);
    // The hand's normal (1, 0, 0) turns with the lower bone to (0, 1, 0).
    ExpectNear(baked.normals[4], {0, 1, 0}, "hand normal");
}

TEST_F(TwoBoneLimb, BakesInTheRenderersSpaceWithoutItsScale) {
    // The whole character moved, turned and scaled: the baked shape is the same limb, scaled by the
    // skeleton's scale but not moved or turned, so that a node at the renderer's pose with scale 1
    // draws it where it is.
    Bend();
    root->SetPosition({5, -2, 3});
    root->SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    root->SetLocalScale(Vec3(2));
    Mesh baked;
    skin->BakeMesh(baked);
    ExpectNear(baked.positions[4], {-2, 2, 0}, "hand, scale kept");
    Vec3 world = root->Position() + root->Rotation() * baked.positions[4];
    ExpectNear(world, skin->SkinnedWorldPositions()[4], "hand in the world");

    Mesh scaled;
    skin->BakeMesh(scaled, true);
    ExpectNear(scaled.positions[4], {-1, 1, 0}, "hand, with the renderer's scale taken out");
}

TEST_F(TwoBoneLimb, MissingBonesFollowTheRenderer) {
    Bend();
    Node::DestroyImmediate(*lower);
    Mesh baked;
    skin->BakeMesh(baked);
    // The lower bone is gone: the hand's bone matrix is the renderer's, and the bind pose is not applied.
    ExpectNear(baked.positions[4], {0, 2, 0}, "hand");
    ExpectNear(baked.positions[0], {0, 0, 0}, "shoulder");

    skin->sharedMesh = nullptr;
    skin->BakeMesh(baked);
    EXPECT_EQ(baked.VertexCount(), 0u);
}

}  // namespace
