#include <filesystem>
#include <memory>

#include "GlFixture.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "platform/MeshCache.h"

using engine::Color;
using engine::Vec3;

namespace {

// The light shines along +z, straight onto the box's face towards the camera: that face gets
// ambient + intensity = 0.75 of its colour.
struct SceneDrawTest : GlFixture {
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        renderer->light = {Vec3(0, 0, 1), 0.5f, 0.25f};
    }
    engine::MeshRenderer& Box(Vec3 at, std::shared_ptr<engine::Material> material, Vec3 size = Vec3(1)) {
        engine::Node& n = engine::Node::Create("Box");
        n.SetPosition(at);
        auto& r = n.Add<engine::MeshRenderer>();
        r.mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box(size));
        r.SetSharedMaterial(std::move(material));
        return r;
    }
    static constexpr int kCx = kWidth / 2, kCy = kHeight / 2;
    // A magenta box of half a unit on `body`, bound wholly to `bone`, whose bind pose is the origin.
    static engine::SkinnedMeshRenderer& BoxOnBone(engine::Node& body, engine::Node& bone) {
        auto& skinned = body.Add<engine::SkinnedMeshRenderer>();
        auto mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box(Vec3(0.5f)));
        engine::BoneWeight whole;
        whole.weight = {1, 0, 0, 0};
        mesh->boneWeights.assign(mesh->VertexCount(), whole);
        mesh->bindPoses = {engine::Mat4(1)};
        skinned.sharedMesh = mesh;
        skinned.bones = {engine::Ref<engine::Node>(bone)};
        skinned.SetSharedMaterial(std::make_shared<engine::Material>("Unlit", Color{1, 0, 1, 1}));
        return skinned;
    }
};

// The first picture on both APIs: the GLES shaders are the phones'.
struct SceneDrawOnBothApis : SceneDrawTest {};

TEST_P(SceneDrawOnBothApis, BoxShowsItsLitColourOverTheBackground) {
    Box({0, 0, 0}, std::make_shared<engine::Material>("Standard", Color{0.8f, 0.4f, 0.2f, 1}));
    Render();
    EXPECT_TRUE(Near(At(kCx, kCy), {0.6f, 0.3f, 0.15f})) << "centre: the lit front face";
    EXPECT_TRUE(Near(At(2, 2), kBackground)) << "corner";
    EXPECT_TRUE(Near(At(kWidth - 3, kHeight - 3), kBackground)) << "opposite corner";
}

struct MaterialCase {
    const char* name;
    const char* shader;
    Color color;
    bool blockColor;  // a property block's "_Color" of (0, 1, 0)
    Color centre;
};

TEST_P(SceneDrawTest, MaterialsAndPropertyBlocksSetTheColour) {
    const MaterialCase cases[] = {
        {"lit", "Standard", {1, 1, 1, 1}, false, {0.75f, 0.75f, 0.75f}},
        {"unlit is flat", "Unlit", {0.8f, 0.4f, 0.2f, 1}, false, {0.8f, 0.4f, 0.2f}},
        {"block colour overrides, lit", "Standard", {1, 0, 0, 1}, true, {0, 0.75f, 0}},
        {"block colour overrides, unlit", "Unlit", {1, 0, 0, 1}, true, {0, 1, 0}},
        {"an unknown shader draws lit", "Mystery", {1, 1, 1, 1}, false, {0.75f, 0.75f, 0.75f}},
    };
    for (const MaterialCase& c : cases) {
        auto& box = Box({0, 0, 0}, std::make_shared<engine::Material>(c.shader, c.color));
        if (c.blockColor) {
            engine::PropertyBlock block;
            block.SetColor("_Color", {0, 1, 0, 1});
            box.SetPropertyBlock(block);
        }
        Render();
        EXPECT_TRUE(Near(At(kCx, kCy), c.centre)) << c.name;
        engine::Node::DestroyImmediate(box.node());
    }
}

TEST_P(SceneDrawTest, TransparentMeshesBlendOverOpaqueOnesWhateverTheirOrder) {
    // The transparent box is enabled first but must still be drawn after the opaque one behind it.
    auto glass = std::make_shared<engine::Material>("Unlit", Color{1, 0, 0, 0.5f});
    glass->renderQueue = engine::Material::kTransparentQueue;
    Box({0, 0, -1}, glass, Vec3(0.5f));
    Box({0, 0, 1}, std::make_shared<engine::Material>("Unlit", Color{0, 0, 1, 1}));
    Render();
    EXPECT_TRUE(Near(At(kCx, kCy), {0.5f, 0, 0.5f}));
}

TEST_P(SceneDrawTest, AnEditedMeshIsUploadedAgainAndAGoneOneIsDropped) {
    auto& box = Box({0, 0, 0}, std::make_shared<engine::Material>("Unlit", Color{1, 1, 0, 1}));
    Render();
    ASSERT_TRUE(Near(At(kCx, kCy), {1, 1, 0}));
    EXPECT_EQ(renderer->CachedMeshes(), 1u);

    for (Vec3& p : box.mesh->positions) p.x += 5;  // out of view
    box.mesh->MarkChanged();
    Render();
    EXPECT_TRUE(Near(At(kCx, kCy), kBackground)) << "the moved vertices are drawn";

    engine::Node::DestroyImmediate(box.node());
    Render();
    EXPECT_EQ(renderer->CachedMeshes(), 0u) << "the mesh died with its renderer";
}

// Two renderers share one mesh, and so look it up twice a frame: the cache must still see that the
// third one's mesh is gone while the shared one is drawn on.
TEST_P(SceneDrawTest, AGoneMeshIsDroppedWhileTheOthersAreStillDrawn) {
    auto material = std::make_shared<engine::Material>("Unlit", Color{1, 1, 0, 1});
    auto& first = Box({-1, 0, 0}, material);
    Box({1, 0, 0}, material).mesh = first.mesh;
    auto& own = Box({0, 1, 0}, material, Vec3(0.5f));
    Render();
    ASSERT_EQ(renderer->CachedMeshes(), 2u);

    engine::Node::DestroyImmediate(own.node());
    Render();
    EXPECT_EQ(renderer->CachedMeshes(), 1u);
    EXPECT_EQ(renderer->LastFrame().meshes, 2);
}

TEST_P(SceneDrawTest, LinesAndParticlesFaceTheCamera) {
    engine::Node& lineNode = engine::Node::Create("Line");
    auto& line = lineNode.Add<engine::LineRenderer>();
    line.SetPositions({{-2, 0.5f, 0}, {2, 0.5f, 0}});
    line.SetWidth(0.3f);
    line.SetColor({1, 1, 0, 1});

    engine::Node& sparks = engine::Node::Create("Sparks");
    sparks.SetPosition({0, -0.5f, 0});
    auto& effect = sparks.Add<engine::ParticleEffect>();
    effect.rate = 0;
    effect.burst = 1;
    effect.speed = 0;
    effect.size = 0.6f;
    effect.startColor = {0, 1, 1, 1};
    effect.Stop(true, true);  // it played on awake, before the burst was set
    effect.Play();
    Render();

    // At 3 units with a 60-degree view, 1 world unit is 120 / (2 × 3 × tan 30°) ≈ 34.6 pixels.
    const int unit = 35;
    EXPECT_TRUE(Near(At(kCx, kCy + unit / 2), {1, 1, 0})) << "on the line";
    EXPECT_TRUE(Near(At(kCx + 3 * unit / 2, kCy + unit / 2), {1, 1, 0})) << "along the line";
    EXPECT_TRUE(Near(At(kCx, kCy), kBackground)) << "between them";
    EXPECT_TRUE(Near(At(kCx, kCy - unit / 2), {0, 1, 1})) << "the particle's middle";
}

TEST_P(SceneDrawTest, SkinnedMeshesAreDrawnAsTheirBonesHoldThem) {
    // A box bound wholly to one bone that sat at the origin; the bone then moves one unit right and
    // the renderer's own node half a unit left, which must not move what is drawn.
    engine::Node& bone = engine::Node::Create("Bone");
    engine::Node& body = engine::Node::Create("Body");
    body.SetPosition({-0.5f, 0, 0});
    BoxOnBone(body, bone);
    Render();
    EXPECT_TRUE(Near(At(kCx, kCy), {1, 0, 1})) << "in the bind pose";

    bone.SetPosition({1, 0, 0});
    Render();
    const int unit = 35;  // pixels per world unit at depth 3: 120 / (2 × 3 × tan 30°)
    EXPECT_TRUE(Near(At(kCx + unit, kCy), {1, 0, 1})) << "following the bone";
    EXPECT_TRUE(Near(At(kCx, kCy), kBackground)) << "gone from the bind pose";
}

TEST_P(SceneDrawTest, FillShowsTheShareAlongTheMeshAndDimsTheRest) {
    // A 2-unit bar, its front face 2.5 units away: 120 / (2 × 2.5 × tan 30°) ≈ 41.6 pixels a unit.
    auto& bar =
        Box({0, 0, 0}, std::make_shared<engine::Material>("Unlit", Color{0, 1, 0, 1}), Vec3(2, 0.5f, 1));
    engine::PropertyBlock block;
    block.SetFloat("_Fill", 0.25f);  // filled from x = −1 to −0.5
    bar.SetPropertyBlock(block);
    Render();
    const float unit = 41.6f;
    EXPECT_TRUE(Near(At(kCx - static_cast<int>(0.75f * unit), kCy), {0, 1, 0})) << "in the filled share";
    EXPECT_TRUE(Near(At(kCx + static_cast<int>(0.5f * unit), kCy), {0, 0.3f, 0})) << "past it, dimmed";
}

struct FadeCase {
    const char* name;
    float posSlider;
    Color centre;
    int meshesDrawn;
};

TEST_P(SceneDrawTest, PosSliderFadesTheMeshOut) {
    const FadeCase cases[] = {
        {"opaque", 1, {1, 0, 0}, 1},
        {"half faded", 0.5f, {0.55f, 0.1f, 0.15f}, 1},
        {"faded out, not drawn", 0, kBackground, 0},
    };
    for (const FadeCase& c : cases) {
        auto& box = Box({0, 0, 0}, std::make_shared<engine::Material>("Unlit", Color{1, 0, 0, 1}));
        engine::PropertyBlock block;
        block.SetFloat("_PosSlider", c.posSlider);
        box.SetPropertyBlock(block);
        Render();
        EXPECT_TRUE(Near(At(kCx, kCy), c.centre)) << c.name;
        EXPECT_EQ(renderer->LastFrame().meshes, c.meshesDrawn) << c.name;
        engine::Node::DestroyImmediate(box.node());
    }
}

TEST_P(SceneDrawTest, CopiesOfAMeshWithOneSurfaceShareADrawCall) {
    // Opaque: three boxes of one mesh and a sphere between them in enable order, then two unlit
    // boxes: three calls. Blended, back to front: two boxes of one mesh with a sphere between
    // them in depth cannot share one.
    auto boxMesh = std::make_shared<engine::Mesh>(engine::Mesh::Box(Vec3(0.2f)));
    auto sphereMesh = std::make_shared<engine::Mesh>(engine::Mesh::Sphere(0.1f));
    auto lit = std::make_shared<engine::Material>("Standard", Color{1, 1, 1, 1});
    auto unlit = std::make_shared<engine::Material>("Unlit", Color{1, 1, 1, 1});
    auto glass = std::make_shared<engine::Material>("Unlit", Color{1, 1, 1, 0.5f});
    glass->renderQueue = engine::Material::kTransparentQueue;
    auto add = [&](std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material, Vec3 at) {
        engine::Node& n = engine::Node::Create("Item");
        n.SetPosition(at);
        auto& r = n.Add<engine::MeshRenderer>();
        r.mesh = std::move(mesh);
        r.SetSharedMaterial(std::move(material));
    };
    add(boxMesh, lit, {-1, 0, 0});
    add(sphereMesh, lit, {0, 0, 0});
    add(boxMesh, lit, {1, 0, 0});
    add(boxMesh, unlit, {0, 1, 0});
    add(boxMesh, lit, {0, -1, 0});
    add(boxMesh, unlit, {1, 1, 0});
    add(boxMesh, glass, {-1, -1, 3});
    add(sphereMesh, glass, {0, -1, 2});
    add(boxMesh, glass, {1, -1, 1});
    Render();
    const render::FrameStats& frame = renderer->LastFrame();
    EXPECT_EQ(frame.meshes, 9);
    EXPECT_EQ(frame.meshBatches, 3 + 3);
    EXPECT_EQ(frame.drawCalls, 6) << "no sky, shadows, strips or UI here";
}

struct ViewCase {
    const char* name;
    Vec3 at;
    float size;
    bool drawn;
    bool atRightEdge;  // whether the middle of the picture's right edge shows it
};

// A mesh wholly out of view is not handed to the GPU; one partly in view is drawn whole. At 3 units
// the view spans ±2.31 across and ±1.73 up.
TEST_P(SceneDrawTest, MeshesWhollyOutOfViewAreLeftOut) {
    const ViewCase cases[] = {
        {"in the middle", {0, 0, 0}, 1, true, false},
        {"across the right edge", {2.2f, 0, 0}, 1, true, true},
        {"past the right edge", {4, 0, 0}, 1, false, false},
        {"above the top", {0, 3, 0}, 1, false, false},
        {"behind the eye", {0, 0, -5}, 1, false, false},
        {"beyond the far plane", {0, 0, 1100}, 1, false, false},
        {"all round the eye", {0, 0, -3}, 10, true, false},
    };
    for (const ViewCase& c : cases) {
        auto& box = Box(c.at, std::make_shared<engine::Material>("Unlit", Color{1, 0, 1, 1}), Vec3(c.size));
        Render();
        EXPECT_EQ(renderer->LastFrame().meshes, c.drawn ? 1 : 0) << c.name;
        EXPECT_EQ(renderer->LastFrame().culled, c.drawn ? 0 : 1) << c.name;
        EXPECT_EQ(Near(At(kWidth - 1, kCy), {1, 0, 1}), c.atRightEdge) << c.name;
        engine::Node::DestroyImmediate(box.node());
    }

    // A limb is where its bone holds it, wherever its renderer's node is.
    engine::Node& bone = engine::Node::Create("Bone");
    engine::Node& body = engine::Node::Create("Body");
    body.SetPosition({10, 0, 0});
    BoxOnBone(body, bone);
    Render();
    EXPECT_EQ(renderer->LastFrame().culled, 0);
    EXPECT_TRUE(Near(At(kCx, kCy), {1, 0, 1})) << "the limb on its bone";
}

TEST_P(SceneDrawTest, MeshesWithTheSameContentsShareADrawCallUntilOneChanges) {
    // Each renderer has a mesh object of its own, as the designer data gives them.
    auto material = std::make_shared<engine::Material>("Unlit", Color{1, 1, 1, 1});
    auto& a = Box({-1, 0, 0}, material, Vec3(0.3f));
    Box({1, 0, 0}, material, Vec3(0.3f));
    Render();
    EXPECT_EQ(renderer->LastFrame().meshes, 2);
    EXPECT_EQ(renderer->LastFrame().meshBatches, 1);

    a.mesh->positions[0].x -= 0.1f;
    a.mesh->MarkChanged();
    Render();
    EXPECT_EQ(renderer->LastFrame().meshBatches, 2) << "the edited one is a mesh of its own now";
}

TEST_P(SceneDrawTest, AFlatMeshSeenFromBehindShowsAndIsLitOnTheSideSeen) {
    // A quad turned to face away from the camera, lit from the camera's side: the side seen gets
    // ambient + intensity = 0.75 of its colour, blended or not.
    auto glass = std::make_shared<engine::Material>("Standard", Color{1, 1, 1, 0.5f});
    glass->renderQueue = engine::Material::kTransparentQueue;
    struct Case {
        const char* name;
        std::shared_ptr<engine::Material> material;
        Color centre;
    };
    const Case cases[] = {
        {"opaque", std::make_shared<engine::Material>("Standard", Color{1, 1, 1, 1}), {0.75f, 0.75f, 0.75f}},
        {"blended", glass, engine::Lerp(kBackground, {0.75f, 0.75f, 0.75f, 1}, 0.5f)},
    };
    for (const Case& c : cases) {
        engine::Node& n = engine::Node::Create("Bar");
        n.SetRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
        auto& r = n.Add<engine::MeshRenderer>();
        r.mesh = std::make_shared<engine::Mesh>(engine::Mesh::Quad({1, 1}));
        r.SetSharedMaterial(c.material);
        Render();
        EXPECT_TRUE(Near(At(kCx, kCy), c.centre)) << c.name;
        engine::Node::DestroyImmediate(n);
    }
}

struct SurfaceCase {
    const char* name;
    engine::Mesh mesh;
    bool closed;
};

// Opaque closed meshes are drawn without their back faces; only a surface with no hole and one way
// round counts as closed.
TEST_P(SceneDrawTest, OnlyAWholeSurfaceWoundOneWayCountsAsClosed) {
    engine::Mesh holed = engine::Mesh::Box(Vec3(1)), flipped = holed;
    holed.indices.resize(holed.indices.size() - 3);
    std::swap(flipped.indices[0], flipped.indices[1]);
    const SurfaceCase cases[] = {
        {"box", engine::Mesh::Box(Vec3(1, 2, 0.5f)), true},
        {"sphere", engine::Mesh::Sphere(1), true},
        {"capsule", engine::Mesh::Capsule(0.3f, 1.5f), true},
        {"quad", engine::Mesh::Quad({1, 1}), false},
        {"box with a hole", holed, false},
        {"box with a face turned inside out", flipped, false},
    };
    for (const SurfaceCase& c : cases) {
        render::GpuMesh gpu;
        gpu.Upload(c.mesh);
        EXPECT_EQ(gpu.Closed(), c.closed) << c.name;
    }
}

// A box mirrored on its own axis is the same box: the mirror turns the winding of its faces round,
// which must not leave its front faces culled, opaque or blended.
TEST_P(SceneDrawTest, AMirroredBoxShowsTheSameFrontFaces) {
    auto glass = std::make_shared<engine::Material>("Standard", Color{0.9f, 0.5f, 0.2f, 0.6f});
    glass->renderQueue = engine::Material::kTransparentQueue;
    for (auto material :
         {std::make_shared<engine::Material>("Standard", Color{0.9f, 0.5f, 0.2f, 1}), glass}) {
        auto& box = Box({0, 0, 0}, material);
        box.node().SetRotation(glm::angleAxis(0.6f, glm::normalize(Vec3(1, 1, 0))));
        Render();
        const std::vector<unsigned char> plain = pixels;
        box.node().SetLocalScale({-1, 1, 1});
        Render();
        int differing = 0;
        for (size_t i = 0; i < pixels.size(); ++i) differing += std::abs(pixels[i] - plain[i]) > 13;
        EXPECT_LE(differing, 20) << (material == glass ? "blended" : "opaque");
        engine::Node::DestroyImmediate(box.node());
    }
}

// Closed meshes drawn without their back faces look as they did with them: the same meshes, each
// opened by a small triangle hidden inside it (so that all its faces are drawn), give the same picture
// but for a few pixels on the edges.
TEST_P(SceneDrawTest, ClosedMeshesLookTheSameWithoutTheirBackFaces) {
    const engine::Mesh shapes[] = {engine::Mesh::Box(Vec3(0.8f, 0.5f, 0.6f)), engine::Mesh::Sphere(0.45f),
                                   engine::Mesh::Capsule(0.2f, 1.1f)};
    auto picture = [&](bool opened) {
        std::vector<engine::Node*> nodes;
        for (size_t i = 0; i < std::size(shapes); ++i) {
            engine::Mesh mesh = shapes[i];
            if (opened) {
                const auto first = static_cast<uint32_t>(mesh.VertexCount());
                mesh.positions.insert(mesh.positions.end(), {Vec3(0), Vec3(0.05f, 0, 0), Vec3(0, 0.05f, 0)});
                mesh.normals.insert(mesh.normals.end(), 3, Vec3(0, 0, -1));
                mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
            }
            auto& r = Box({0.55f * static_cast<float>(i) - 0.55f, 0.1f * static_cast<float>(i), 0.2f},
                          std::make_shared<engine::Material>("Standard", Color{0.3f, 0.7f, 0.4f, 1}));
            r.mesh = std::make_shared<engine::Mesh>(std::move(mesh));
            r.node().SetRotation(
                glm::angleAxis(0.5f + static_cast<float>(i), glm::normalize(Vec3(1, 2, 0.5f))));
            nodes.push_back(&r.node());
        }
        Render();
        for (engine::Node* n : nodes) engine::Node::DestroyImmediate(*n);
        return pixels;
    };
    const std::vector<unsigned char> culled = picture(false), whole = picture(true);
    int differing = 0, covered = 0;
    for (size_t i = 0; i < culled.size(); i += 4) {
        differing += std::abs(culled[i] - whole[i]) > 13 || std::abs(culled[i + 1] - whole[i + 1]) > 13;
        covered += !Near(At(static_cast<int>(i / 4) % kWidth, static_cast<int>(i / 4) / kWidth), kBackground);
    }
    EXPECT_GT(covered, 1000) << "the shapes show";
    EXPECT_LE(differing, 20);
}

TEST_P(SceneDrawTest, WithoutACameraOnlyTheClearShows) {
    Box({0, 0, 0}, std::make_shared<engine::Material>("Unlit", Color{1, 1, 1, 1}));
    engine::Node::DestroyImmediate(camera->node());
    Render();
    EXPECT_TRUE(Near(At(kCx, kCy), {0, 0, 0}));
}

TEST_P(SceneDrawTest, ScreenshotWritesAPng) {
    Box({0, 0, 0}, std::make_shared<engine::Material>("Standard", Color{0.8f, 0.4f, 0.2f, 1}));
    Render();
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "skyblade-render-test.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(render::Screenshot(path.string()));
    // The PNG signature, and more than a header's worth of data.
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char head[8] = {};
    EXPECT_EQ(std::fread(head, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[2], 'N');
    EXPECT_EQ(head[3], 'G');
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Apis, SceneDrawOnBothApis, ::testing::Values(Api::Core, Api::Gles), ApiName);
INSTANTIATE_TEST_SUITE_P(Apis, SceneDrawTest, ::testing::Values(Api::Core), ApiName);

}  // namespace
