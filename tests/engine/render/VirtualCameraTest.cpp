/*
 * Drives one real camera and several virtual ones frame by frame and checks where the real camera
 * ends up. The fixture builds the nodes, a test changes a virtual camera or the brain, Step runs
 * whole app frames, and the resulting pose is read after that. Which camera is live can be asked
 * of VirtualCameras without a step. Noise is on unless a test sets its gain to 0, so the tests
 * that expect an exact fixed position do that first.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/PerlinNoise.h"
#include "engine/camera/VirtualCameras.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// A main camera with a brain, and two virtual cameras: a cinematic one at (0, 0, -10) and a gameplay one
// at (10, 0, -10), both looking along +z, stepped at 0.1 s.
struct VirtualCameraTest : ::testing::Test {
    App app;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera* cinematic = nullptr;
    VirtualCamera* gameplay = nullptr;

    void SetUp() override {
        Node& main = Node::Create("Main Camera");
        main.SetTag("MainCamera");
        camera = &main.Add<Camera>();
        brain = &main.Add<CameraBrain>();
        // Priority 20 beats 10, so the cinematic camera is live until a test switches it off or
        // changes a priority. The gameplay camera is made second, which decides a tie.
        cinematic = &MakeVirtual("Cinematic", {0, 0, -10}, 20);
        gameplay = &MakeVirtual("Gameplay", {10, 0, -10}, 10);
    }
    VirtualCamera& MakeVirtual(const char* name, Vec3 at, int priority) {
        Node& n = Node::Create(name);
        n.SetPosition(at);
        auto& vc = n.Add<VirtualCamera>();
        vc.Priority = priority;
        vc.noise.positionAmplitude = {0.5f, 0.5f, 0.5f};
        vc.noise.rotationAmplitude = {2, 2, 2};
        vc.noise.frequency = {1.3f, 0.7f, 2.1f};
        return vc;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) app.Frame(0.1f);
    }
    Vec3 CameraAt() const { return camera->node().Position(); }
};

TEST_F(VirtualCameraTest, GainZeroLeavesTheCameraStill) {
    cinematic->noise.AmplitudeGain = 0;
    Step(1);
    Vec3 start = CameraAt();
    Quat facing = camera->node().Rotation();
    EXPECT_EQ(start, Vec3(0, 0, -10)) << "the first live camera is cut to";
    for (int i = 0; i < 30; ++i) {
        Step(1);
        ASSERT_EQ(CameraAt(), start) << "frame " << i;
        ASSERT_EQ(camera->node().Rotation(), facing) << "frame " << i;
    }

    // A shake is a timed gain: with gain 1 the camera trembles within the profile's amplitudes.
    cinematic->noise.AmplitudeGain = 1;
    // Noise can be near zero on a single frame, so one offset above 1e-3 in 30 frames is enough,
    // while the bounds must hold on each frame. The extra 1e-4 is room for float rounding.
    bool moved = false;
    for (int i = 0; i < 30; ++i) {
        Step(1);
        Vec3 offset = CameraAt() - start;
        moved = moved || glm::length(offset) > 1e-3f;
        EXPECT_LE(std::abs(offset.x), 0.5f + 1e-4f);
        EXPECT_LE(std::abs(offset.y), 0.5f + 1e-4f);
    }
    EXPECT_TRUE(moved);
    cinematic->noise.AmplitudeGain = 0;
    Step(1);
    EXPECT_EQ(CameraAt(), start) << "back to 0, the camera is still again";
}

TEST_F(VirtualCameraTest, NoiseRepeatsExactlyForTheSameSeed) {
    // A twin of the cinematic camera with the same profile and seed, and one with another seed.
    VirtualCamera& twin = MakeVirtual("Twin", {0, 0, -10}, 0);
    // Priority 0 keeps both extra cameras behind the cinematic one, yet their State is compared
    // each frame, so noise must also run for cameras that are not live.
    VirtualCamera& other = MakeVirtual("Other", {0, 0, -10}, 0);
    other.noise.seed = 7;
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        Step(1);
        ASSERT_EQ(twin.State().position, cinematic->State().position) << "frame " << i;
        differs = differs || other.State().position != cinematic->State().position;
    }
    EXPECT_TRUE(differs);
    for (float x : {0.0f, 1.0f, 7.0f, -3.0f}) EXPECT_FLOAT_EQ(PerlinNoise(x, 2), 0) << "0 at whole numbers";
}

TEST_F(VirtualCameraTest, SwitchBlendsWithEaseInOut) {
    cinematic->noise.AmplitudeGain = 0;
    gameplay->noise.AmplitudeGain = 0;
    Step(1);
    // The start tap: the cinematic camera goes off, the gameplay camera takes over over 2 s.
    cinematic->node().SetActive(false);
    struct Point {
        int frames;  // 0.1 s each, counted from the switch
        float x;     // 10 × smoothstep(t / 2)
    };
    // With u = t / 2, smoothstep is 3u² − 2u³. After 5 frames t = 0.5 and u = 0.25, so 0.1875 −
    // 0.03125 = 0.15625, and x has gone 1.5625 of the way from 0 to 10.
    const Point points[] = {{1, 10 * 0.00725f}, {5, 10 * 0.15625f}, {10, 5}, {15, 10 * 0.84375f}, {20, 10}};
    int stepped = 0;
    for (const Point& p : points) {
        // The points count from the switch, so only the difference is stepped: from 5 to 10 that
        // is 5 more frames.
        Step(p.frames - stepped);
        stepped = p.frames;
        EXPECT_NEAR(CameraAt().x, p.x, 1e-3f) << "after " << p.frames << " frames";
    }
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->Current(), gameplay);
}

TEST_F(VirtualCameraTest, ZeroBlendTimeCuts) {
    brain->blendTime = 0;
    Step(1);
    cinematic->SetEnabled(false);
    Step(1);
    // Noise is still on, so x may be up to 0.5 away from 10. One frame of a 2 s blend would reach
    // only about 0.07, so the bound still tells a cut from a blend.
    EXPECT_NEAR(CameraAt().x, 10, 0.5f + 1e-4f);
}

TEST_F(VirtualCameraTest, TiesGoToTheMostRecentlyActivated) {
    gameplay->Priority = cinematic->Priority;
    auto& cameras = app.Get<VirtualCameras>();
    EXPECT_EQ(cameras.Live(), gameplay);
    cinematic->node().SetActive(false);
    // Going off and on again makes the cinematic camera the newest of the two, with no frame in
    // between.
    cinematic->node().SetActive(true);
    EXPECT_EQ(cameras.Live(), cinematic);
    cinematic->Priority = 0;
    EXPECT_EQ(cameras.Live(), gameplay) << "priority outranks recency";
}

TEST_F(VirtualCameraTest, LookAtAimsAtTheTargetAndFollowCarriesTheOffset) {
    cinematic->noise.AmplitudeGain = 0;
    Node& body = Node::Create("Body");
    body.SetPosition({10, 0, -10});
    cinematic->LookAt = Ref<Node>(body);
    Step(1);
    // From (0, 0, -10) the body lies along +x.
    Vec3 forward = camera->node().Forward();
    EXPECT_NEAR(forward.x, 1, 1e-5f);
    EXPECT_NEAR(forward.z, 0, 1e-5f);

    cinematic->Follow = Ref<Node>(body);
    cinematic->followOffset = {0, 2, -5};
    cinematic->LookAt = nullptr;
    Step(1);
    // The offset is added to the target: (10, 0, -10) + (0, 2, -5). The camera's own node stays at
    // (0, 0, -10), which the last check relies on.
    EXPECT_EQ(CameraAt(), Vec3(10, 2, -15));
    Node::DestroyImmediate(body);
    Step(1);
    EXPECT_EQ(CameraAt(), Vec3(0, 0, -10)) << "a target that is gone leaves the camera at its node";
}

}  // namespace
