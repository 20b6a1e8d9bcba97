#include <cmath>
#include <memory>

#include "GlFixture.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Environment.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

using engine::Color;
using engine::Vec3;

namespace {

// The look a level's Environment gives: sky, fog, rim light and blob shadows. The camera sits at
// (0, 0, −3) looking along +z with a 60° view over 160 × 120 pixels.
struct LookTest : GlFixture {
    engine::Environment* env = nullptr;
    static constexpr int kCx = kWidth / 2, kCy = kHeight / 2;
    static constexpr Color kTop{0.1f, 0.2f, 0.8f, 1}, kHorizon{0.9f, 0.8f, 0.7f, 1};

    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        env = &engine::Node::Create("Environment").Add<engine::Environment>();
        env->skyTop = kTop;
        env->skyHorizon = kHorizon;
        env->fogEnd = 0;  // no fog unless a test asks for it
        env->rimStrength = 0;
    }
    engine::MeshRenderer& Add(engine::Mesh mesh, Vec3 at, const char* shader, Color color) {
        engine::Node& n = engine::Node::Create("Mesh");
        n.SetPosition(at);
        auto& r = n.Add<engine::MeshRenderer>();
        r.mesh = std::make_shared<engine::Mesh>(std::move(mesh));
        r.SetSharedMaterial(std::make_shared<engine::Material>(shader, color));
        return r;
    }
    static Color Mix(Color a, Color b, float t) { return engine::Lerp(a, b, t); }
};

// The sky and the fog on both APIs: the GLES shaders are the phones'.
struct LookOnBothApis : LookTest {};

TEST_P(LookOnBothApis, TheSkyRunsFromTheHorizonAtEyeLevelToTheTopColourUp) {
    Render();
    EXPECT_TRUE(Near(At(kCx, kCy - 1), kHorizon)) << "just below eye level";
    EXPECT_TRUE(Near(At(kCx, 2), kHorizon)) << "below the horizon the horizon colour stays";
    // The top row looks 30° up: its height above the horizon is sin 30° = 0.5, shaped by the power 0.55.
    EXPECT_TRUE(Near(At(kCx, kHeight - 1), Mix(kHorizon, kTop, std::pow(0.5f, 0.55f)), 0.03f)) << "top row";
}

TEST_P(LookOnBothApis, FogBlendsFarSurfacesIntoTheHorizon) {
    env->fogStart = 5;
    env->fogEnd = 15;
    // The box's front face is 9.5 units from the eye: (9.5 − 5) / (15 − 5) = 0.45 of the way into the fog.
    Add(engine::Mesh::Box(Vec3(1)), {0, 0, 7}, "Unlit", {0, 0, 0, 1});
    Render();
    EXPECT_TRUE(Near(At(kCx, kCy), Mix({0, 0, 0, 1}, kHorizon, 0.45f)));
}

TEST_P(LookTest, TheRimLightsTheSilhouetteAndNotTheMiddle) {
    env->rimStrength = 1;
    env->rimPower = 1;
    env->rimColor = Color::White();
    env->sunColor = env->ambientSky = env->ambientGround = Color::Black();
    Add(engine::Mesh::Sphere(1, 48, 24), {0, 0, 0}, "Standard", Color::White());
    Render();
    EXPECT_LT(At(kCx, kCy).r, 0.08f) << "the middle faces the eye";
    // At 3 units the sphere's outline is 120 / (2 × tan 30°) × tan(asin(1/3)) ≈ 36.7 pixels out.
    EXPECT_GT(At(kCx + 34, kCy).r, 0.5f) << "near the outline";
}

struct ShadowCase {
    const char* name;
    float height;  // of the marked node above the ground
    float darkness;
};

TEST_P(LookTest, BlobShadowsDarkenTheGroundUnderTheirNodeAndFadeWithHeight) {
    // Looking straight down from 5 units at a white floor whose top is the ground (y = 0).
    camera->node().SetPosition({0, 5, 0});
    camera->node().SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0)));
    Add(engine::Mesh::Box({40, 1, 40}), {0, -0.5f, 0}, "Unlit", Color::White());
    engine::Node& character = engine::Node::Create("Character");
    auto& shadow = character.Add<engine::BlobShadow>();
    shadow.radius = 1;
    shadow.strength = 0.5f;
    shadow.fadeHeight = 4;
    const ShadowCase cases[] = {
        {"on the ground: its full strength", 0, 0.5f},
        {"halfway to the fade height: half", 2, 0.25f},
        {"at the fade height: none", 4, 0},
        {"below the ground: none", -1, 0},
    };
    for (const ShadowCase& c : cases) {
        character.SetPosition({0, c.height, 0});
        Render();
        EXPECT_TRUE(Near(At(kCx, kCy), Color::White() * (1 - c.darkness), 0.03f)) << c.name;
        EXPECT_TRUE(Near(At(2, 2), Color::White())) << c.name << ": the corner stays lit";
    }
}

INSTANTIATE_TEST_SUITE_P(Apis, LookOnBothApis, ::testing::Values(Api::Core, Api::Gles), ApiName);
INSTANTIATE_TEST_SUITE_P(Apis, LookTest, ::testing::Values(Api::Core), ApiName);

}  // namespace
