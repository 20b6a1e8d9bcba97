/*
 * Checks how a camera turns world points into screen pixels and back, and which camera counts as
 * the main one. Each test starts with one camera on its own node, and its 90-degree vertical field
 * of view lets the expected pixels be worked out by hand. Screen points count from the lower left
 * corner, with the depth along the view in z.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// A 720 × 1280 screen and a camera with a 90-degree vertical field of view: at depth d the screen's
// half-height is d world units and its half-width d × 720 / 1280 = 0.5625 d.
struct CameraTest : ::testing::Test {
    App app;
    Camera* camera = nullptr;
    void SetUp() override {
        camera = &Node::Create("Camera").Add<Camera>();
        camera->fieldOfView = 90;
    }
};

struct Projection {
    const char* name;
    Vec3 cameraPosition;
    float cameraYaw;  // degrees about +y
    Vec3 world;
    Vec3 screen;
};

// Pixels follow from the offset over the half extent at that depth. For the lower left quarter,
// -2.8125 / 5.625 = -0.5 gives x = 360 - 180 = 180, and -5 / 10 = -0.5 gives y = 640 - 320 = 320.
TEST_F(CameraTest, WorldToScreenPointOfKnownPoints) {
    const Projection cases[] = {
        {"straight ahead", {0, 0, 0}, 0, {0, 0, 10}, {360, 640, 10}},
        {"top edge", {0, 0, 0}, 0, {0, 10, 10}, {360, 1280, 10}},
        {"right edge", {0, 0, 0}, 0, {5.625f, 0, 10}, {720, 640, 10}},
        {"lower left quarter", {0, 0, 0}, 0, {-2.8125f, -5, 10}, {180, 320, 10}},
        {"moved camera", {1, 2, 3}, 0, {1, 2, 7}, {360, 640, 4}},
        // Facing +x, the camera's right is -z in a left-handed world.
        {"turned camera, centre", {1, 2, 3}, 90, {11, 2, 3}, {360, 640, 10}},
        {"turned camera, right edge", {1, 2, 3}, 90, {11, 2, 3 - 5.625f}, {720, 640, 10}},
        {"behind: negative depth", {0, 0, 0}, 0, {0, 0, -4}, {360, 640, -4}},
    };
    for (const Projection& c : cases) {
        camera->node().SetPosition(c.cameraPosition);
        camera->node().SetRotation(glm::angleAxis(glm::radians(c.cameraYaw), Vec3(0, 1, 0)));
        Vec3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f) << c.name;
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f) << c.name;
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f) << c.name;
    }
}

TEST_F(CameraTest, ScreenSizeChangesTheProjection) {
    // The size changes after the camera was set up, so the projection has to use the size current
    // at the call.
    Screen::SetSize(1280, 720);
    // Landscape: half-width at depth 10 is 10 × 1280 / 720.
    Vec3 s = camera->WorldToScreenPoint({10 * 1280.0f / 720.0f, -10, 10});
    EXPECT_NEAR(s.x, 1280, 1e-2f);
    EXPECT_NEAR(s.y, 0, 1e-2f);
}

TEST_F(CameraTest, RayThroughAPixelPassesThroughWhatProjectsThere) {
    camera->node().SetPosition({1, 2, 3});
    camera->node().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::normalize(Vec3(1, 1, 0))));
    const Vec2 pixels[] = {{360, 640}, {0, 0}, {700, 20}, {123, 1000}};
    for (Vec2 px : pixels) {
        Ray ray = camera->ScreenPointToRay(px);
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
        // Every point along the ray falls on the same pixel, so the distance 25 is arbitrary.
        Vec3 s = camera->WorldToScreenPoint(ray.GetPoint(25));
        EXPECT_NEAR(s.x, px.x, 1e-2f);
        EXPECT_NEAR(s.y, px.y, 1e-2f);
        // The ray starts on the near plane.
        EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->nearClipPlane, 1e-4f);
    }
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
    Camera& other = Node::Create("Other").Add<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    other.node().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &other);
    other.node().SetActive(false);
    EXPECT_EQ(Camera::Main(), camera);
    // The tagged camera is still inactive here, so disabling this one leaves no candidate.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
