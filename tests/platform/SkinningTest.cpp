/*
 * Bends a capsule on two bones, draws it with the GPU's skinning, then draws its CPU bake and
 * counts the pixels that differ. Limb builds a figure and records it, a case poses it through raw
 * node pointers, and RenderBothWays takes both pictures from the recorded figures. Posing must
 * come before RenderBothWays, which leaves the skinned renderers disabled and the bakes in the
 * scene. Clear then empties the scene, or the next case would be drawn together with this one's
 * bakes.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "GlFixture.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

using engine::Color;
using engine::Mat4;
using engine::Quat;
using engine::Vec3;

namespace {

// Skinned figures drawn by the GPU set against the same poses baked on the CPU and drawn as plain
// meshes where the renderers stand (how the game drew them before): the two pictures must match but
// for a few edge pixels.
struct SkinningTest : GlFixture {
    struct Figure {
        engine::SkinnedMeshRenderer* skin;
        engine::Node* lower;
        engine::Node* upper;
    };
    std::vector<Figure> figures;
    std::vector<engine::Node*> made;  // figures and bakes, for the next case

    void SetUp() override {
        GlFixture::SetUp();
        // A skip inside the base SetUp returns from that method alone, so it has to be checked
        // again before the renderer is touched.
        if (IsSkipped()) return;
        renderer->light = {glm::normalize(Vec3(0.4f, -0.3f, 1)), 0.6f, 0.3f};
    }

    // A capsule standing on two bones at `at`, blended across the joint at y = 0; `mesh` shares one.
    Figure Limb(Vec3 at, std::shared_ptr<engine::Mesh> mesh = nullptr) {
        engine::Node& body = engine::Node::Create("Body");
        made.push_back(&body);
        body.SetPosition(at);
        engine::Node& lower = engine::Node::Create("Lower", &body);
        engine::Node& upper = engine::Node::Create("Upper", &lower);
        auto& skin = body.Add<engine::SkinnedMeshRenderer>();
        if (!mesh) {
            mesh = std::make_shared<engine::Mesh>(engine::Mesh::Capsule(0.25f, 1.6f, 16, 12));
            // The upper bone's share t climbs from 0 at y = -0.3 to 1 at y = 0.3. A vertex at y =
            // 0.15 gets t = 0.45 / 0.6 = 0.75, so weights of 0.25 and 0.75; the pair sums to 1.
            for (const Vec3& p : mesh->positions) {
                const float t = std::clamp((p.y + 0.3f) / 0.6f, 0.0f, 1.0f);
                engine::BoneWeight w;
                w.index = {0, 1, 0, 0};
                w.weight = {1 - t, t, 0, 0};
                mesh->boneWeights.push_back(w);
            }
            mesh->bindPoses = {Mat4(1), Mat4(1)};  // both bones at the body's origin when bound
        }
        skin.sharedMesh = mesh;
        skin.bones = {engine::Ref<engine::Node>(lower), engine::Ref<engine::Node>(upper)};
        skin.SetSharedMaterial(std::make_shared<engine::Material>("Standard", Color{0.9f, 0.6f, 0.3f, 1}));
        figures.push_back({&skin, &lower, &upper});
        return figures.back();
    }

    // The picture the GPU draws, then the one of the CPU's bake of every figure.
    void RenderBothWays(std::vector<unsigned char>& gpu, std::vector<unsigned char>& cpu) {
        Render();
        gpu = pixels;
        for (Figure& f : figures) {
            engine::Node& n = engine::Node::Create("Baked");
            made.push_back(&n);
            // Scale stays at 1 here even when the pose scales the renderer, so the pictures match
            // only if BakeMesh has already put that scale into the vertices.
            n.SetPositionAndRotation(f.skin->node().Position(), f.skin->node().Rotation());
            auto& plain = n.Add<engine::MeshRenderer>();
            plain.mesh = std::make_shared<engine::Mesh>();
            f.skin->BakeMesh(*plain.mesh);
            plain.SetSharedMaterial(f.skin->sharedMaterial());
            // Without this the second picture would show the skinned figure on top of its bake,
            // and a wrong bake could hide behind it.
            f.skin->SetEnabled(false);
        }
        Render();
        cpu = pixels;
    }
    void Clear() {
        // The bones are not in this list, being children of their body. The figures go too, since
        // their pointers lead into the destroyed nodes.
        for (engine::Node* n : made) engine::Node::DestroyImmediate(*n);
        made.clear();
        figures.clear();
    }
    // Pixels not of the background.
    int Covered(const std::vector<unsigned char>& picture) const {
        // Alpha stays 0 in this made-up background because Differing compares red, green and blue
        // and skips the fourth byte.
        std::vector<unsigned char> empty(picture.size());
        for (size_t i = 0; i < empty.size(); i += 4) {
            empty[i] = static_cast<unsigned char>(std::lround(kBackground.r * 255));
            empty[i + 1] = static_cast<unsigned char>(std::lround(kBackground.g * 255));
            empty[i + 2] = static_cast<unsigned char>(std::lround(kBackground.b * 255));
        }
        return Differing(picture, empty);
    }
    static int Differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b);
};

// Pixels whose colour differs by more than 0.05 in a channel.
int SkinningTest::Differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    // A step of 13 out of 255 (0.051) still passes and 14 counts. The break makes a pixel count
    // once however many channels are off. `b` must be at least as long as `a`, whose size sets the
    // loop.
    int count = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        for (size_t k = 0; k < 3; ++k)
            if (std::abs(a[i + k] - b[i + k]) > 13) {
                ++count;
                break;
            }
    return count;
}

struct PoseCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture; all they change is reached
    // through the figure.
    void (*pose)(SkinningTest::Figure&);
};

const PoseCase kPoses[] = {
    {"a bent joint blends its two bones",
     [](SkinningTest::Figure& f) {
         f.upper->SetLocalRotation(glm::angleAxis(0.9f, Vec3(0, 0, 1)));
         f.lower->SetLocalPosition({0.2f, -0.1f, 0});
     }},
    {"the renderer's own node turned and scaled moves nothing bound to bones",
     [](SkinningTest::Figure& f) {
         f.upper->SetLocalRotation(glm::angleAxis(-0.6f, Vec3(1, 0, 0)));
         f.skin->node().SetRotation(glm::angleAxis(0.5f, Vec3(0, 1, 0)));
         f.skin->node().SetLocalScale({1.4f, 0.7f, 1});
         // Quat takes w first, so this is no rotation. It comes after the renderer's node is
         // turned, as the lower bone is that node's child and would otherwise keep the turn.
         f.lower->SetRotation(Quat(1, 0, 0, 0));
     }},
    {"a bone scaled unevenly keeps its normals square to the surface",
     [](SkinningTest::Figure& f) {
         // Under an uneven scale a normal moved like a position would tilt off the surface, and
         // the lit material would show it as wrong shading.
         f.upper->SetLocalScale({1.8f, 0.6f, 1});
         f.upper->SetLocalRotation(glm::angleAxis(0.4f, Vec3(0, 0, 1)));
     }},
    {"a gone bone, a stray index and no weights follow the renderer",
     [](SkinningTest::Figure& f) {
         auto mesh = std::make_shared<engine::Mesh>(*f.skin->sharedMesh);
         // The conditions overlap on purpose of coverage: vertex 0 has a stray index and no
         // weights, vertex 9 a stray index and weights summing to 0.4. Vertex 5 is zeroed first,
         // so scaling it changes nothing.
         for (size_t v = 0; v < mesh->boneWeights.size(); ++v) {
             if (v % 3 == 0) mesh->boneWeights[v].index[1] = 7;  // outside the bind poses
             if (v % 5 == 0) mesh->boneWeights[v].weight = {0, 0, 0, 0};
             if (v % 4 == 1)
                 for (float& w : mesh->boneWeights[v].weight) w *= 0.4f;  // not summing to 1
         }
         f.skin->sharedMesh = mesh;
         // Only the skin's reference is emptied. The lower node lives on as the upper bone's
         // parent, so bone 1 still has its place.
         f.skin->bones[0] = engine::Ref<engine::Node>();
         f.upper->SetLocalRotation(glm::angleAxis(0.7f, Vec3(0, 0, 1)));
         f.skin->node().SetRotation(glm::angleAxis(0.3f, Vec3(0, 0, 1)));
         f.skin->node().SetLocalScale(Vec3(1.2f));
     }},
};

TEST_P(SkinningTest, PosesMatchTheirBakeOnTheCpu) {
    for (const PoseCase& c : kPoses) {
        Figure f = Limb({0, 0, 0});
        c.pose(f);
        std::vector<unsigned char> gpu, cpu;
        RenderBothWays(gpu, cpu);
        // Two empty pictures would match perfectly, so the figure must first be seen to cover some
        // pixels.
        EXPECT_GT(Covered(gpu), 500) << c.name << ": the figure shows";
        EXPECT_LE(Differing(gpu, cpu), 60) << c.name << ": differs from the bake";
        Clear();
    }
}

TEST_P(SkinningTest, FiguresSharingAMeshAreDrawnInOneCallEachInItsOwnPose) {
    const Figure left = Limb({-0.8f, 0, 0});
    const Figure right = Limb({0.8f, 0, 0}, left.skin->sharedMesh);
    // Opposite bends, and a raised right figure, so that using one figure's bones for both would
    // show in the comparison.
    left.upper->SetLocalRotation(glm::angleAxis(0.8f, Vec3(0, 0, 1)));
    right.upper->SetLocalRotation(glm::angleAxis(-0.8f, Vec3(0, 0, 1)));
    right.lower->SetLocalPosition({0, 0.3f, 0});
    // The counts are read from a render of their own, because RenderBothWays ends on a frame of
    // baked meshes. Limb gives the two figures separate material objects with equal values, and
    // they must still share a batch.
    Render();
    EXPECT_EQ(renderer->LastFrame().meshes, 2);
    EXPECT_EQ(renderer->LastFrame().meshBatches, 1);
    std::vector<unsigned char> gpu, cpu;
    RenderBothWays(gpu, cpu);
    EXPECT_LE(Differing(gpu, cpu), 100);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Apis, SkinningTest, ::testing::Values(Api::Core, Api::Gles), ApiName);
