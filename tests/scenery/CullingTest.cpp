/*
 * Checks how walls between the camera and an important object are found and faded, and how they
 * come back. The tests place walls, advance the app by fixed frames and read the result from the
 * wall's alpha, the manager's list or positions and the captured log. Since a fade moves by speed
 * times frame time, the expected alphas count frames: at speed 3 one frame is worth 0.05.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "scenery/Cullable.h"
#include "scenery/CullingManager.h"

using engine::Node;
using engine::Vec3;

namespace {

constexpr int kSceneryLayer = 8;
constexpr float kFrame = 1.0f / 60.0f;

// A camera at the origin looking along +z at the fighter 10 units ahead, and a manager keeping the
// fighter in view through walls on the scenery layer.
struct Culling : ::testing::Test {
    engine::App app;
    engine::LogCapture log;
    engine::Camera* camera = nullptr;
    Node* fighter = nullptr;
    game::CullingManager* manager = nullptr;

    void SetUp() override {
        Node& eye = Node::Create("Main Camera");
        eye.SetTag("MainCamera");
        camera = &eye.Add<engine::Camera>();
        fighter = &Node::Create("Fighter");
        fighter->SetPosition({0, 0, 10});
        manager = &Node::Create("Culling").Add<game::CullingManager>();
        manager->m_importantObjects = {engine::Ref<Node>(fighter)};
        manager->m_occlusionCapsuleRadius = 0.5f;
        // The mask holds one bit per layer, so only volumes on the scenery layer count as walls.
        manager->m_layerMask = 1 << kSceneryLayer;
    }

    // A wall across the view at depth `z`, x offset `x`, that fades at `speed` a second.
    game::Cullable& FadingWall(float z, float x = 0, float speed = 3) {
        Node& wall = PlainWall(z, x);
        auto& cullable = wall.Add<game::Cullable>();
        cullable.myRender = wall.Add<engine::MeshRenderer>();
        cullable.m_alphaChangeSpeed = speed;
        return cullable;
    }
    Node& PlainWall(float z, float x = 0) {
        Node& wall = Node::Create("Wall");
        wall.SetLayer(kSceneryLayer);
        wall.SetPosition({x, 0, z});
        // Two wide and half a unit deep around its position: a wall at z 5 and x 0 covers x -1..1
        // and has its near face at 4.75.
        wall.Add<engine::BoxCollider>().SetSize({2, 2, 0.5f});
        return wall;
    }
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) app.Frame(kFrame);
    }
    long Seen() const { return std::count(log.Lines().begin(), log.Lines().end(), "Вижу"); }
    static float Written(const game::Cullable& c) {
        // -1 lies outside the 0..1 of a fade, so it cannot pass for a written alpha.
        return c.myRender->propertyBlock().GetFloat("_PosSlider", -1);
    }
};

TEST_F(Culling, AWallInTheWayForTwoFramesFadesWithOneRoutine) {
    game::Cullable& wall = FadingWall(5);
    Frame();
    EXPECT_TRUE(wall.Occluding());
    EXPECT_TRUE(wall.IsFading());
    EXPECT_FLOAT_EQ(wall.m_currentAlpha, 1 - 3 * kFrame);  // the first step runs when the fade starts
    Frame();
    EXPECT_TRUE(wall.Occluding());
    EXPECT_FLOAT_EQ(wall.m_currentAlpha, 1 - 2 * 3 * kFrame);  // one step a frame, not two
    EXPECT_FLOAT_EQ(Written(wall), wall.m_currentAlpha);
    EXPECT_EQ(Seen(), 2);  // once per frame while it is in the way
}

TEST_F(Culling, AWallHidingTwoImportantPositionsIsListedAndSwitchedOnce) {
    Node& other = Node::Create("Other");
    // The line from the camera to x 0.5 at depth 10 crosses the wall's depth at x 0.25, so one
    // wall hides both positions.
    other.SetPosition({0.5f, 0, 10});
    manager->m_importantObjects.emplace_back(other);
    game::Cullable& wall = FadingWall(5);
    Frame();
    EXPECT_EQ(manager->m_occludingObjects.size(), 1u);
    EXPECT_EQ(Seen(), 1);
    Frame();
    EXPECT_TRUE(wall.Occluding());
    EXPECT_FLOAT_EQ(wall.m_currentAlpha, 1 - 2 * 3 * kFrame);
    EXPECT_EQ(Seen(), 2);
}

TEST_F(Culling, AVolumeWithoutCullableIsPassedOverAndTheOthersStillFade) {
    // The plain wall stands nearer than the fading one, so the search has to go on past it; the
    // wall at x 5 covers 4..6 and is off the line to the fighter.
    PlainWall(4);
    game::Cullable& wall = FadingWall(6);
    game::Cullable& aside = FadingWall(6, 5);
    Frame();
    EXPECT_TRUE(wall.Occluding());
    EXPECT_FALSE(aside.Occluding());
    ASSERT_EQ(manager->m_occludingObjects.size(), 1u);
    EXPECT_EQ(manager->m_occludingObjects[0].Get(), &wall);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Вижу"});
}

TEST_F(Culling, AFadeUnderWayTurnsBackWhenTheWallIsNoLongerInTheWay) {
    game::Cullable& wall = FadingWall(5);
    Frame(3);
    EXPECT_FLOAT_EQ(wall.m_currentAlpha, 1 - 3 * 3 * kFrame);
    // The line to the fighter now passes depth 5 at x 5, clear of the wall. Alpha turns from 0.85
    // to 0.90 and needs two more frames to reach 1.
    fighter->SetPosition({10, 0, 10});
    Frame();
    EXPECT_FALSE(wall.Occluding());
    EXPECT_FLOAT_EQ(wall.m_currentAlpha, 1 - 2 * 3 * kFrame);  // the running fade turned back
    Frame(2);
    EXPECT_EQ(wall.m_currentAlpha, 1.0f);
    EXPECT_EQ(Written(wall), 1.0f);
    Frame();
    EXPECT_FALSE(wall.IsFading());
    EXPECT_EQ(Seen(), 3);
}

TEST_F(Culling, AFadeStopsExactlyOnItsTargetAndEndsInTheNextStep) {
    // 7 a second at 60 frames a second: 8 whole steps leave 1/15, the ninth is cut short at 0.
    game::Cullable& wall = FadingWall(5, 0, 7);
    Frame(8);
    EXPECT_NEAR(wall.m_currentAlpha, 1 - 8 * 7 * kFrame, 1e-5);
    Frame();
    EXPECT_EQ(wall.m_currentAlpha, 0.0f);
    EXPECT_EQ(Written(wall), 0.0f);
    EXPECT_TRUE(wall.IsFading());
    // Reaching the target and ending are separate steps: the routine is still running at 0 and
    // finishes a frame later.
    Frame();
    EXPECT_FALSE(wall.IsFading());
    EXPECT_EQ(wall.m_currentAlpha, 0.0f);
}

TEST_F(Culling, WithoutAMainCameraEveryWallStaysAsItWas) {
    game::Cullable& wall = FadingWall(5);
    Frame();
    camera->SetEnabled(false);
    // Moved out from behind the wall, so a manager that still searched would clear Occluding; that
    // it stays set shows that the search did not run.
    fighter->SetPosition({10, 0, 10});
    Frame();
    EXPECT_TRUE(wall.Occluding());
    EXPECT_EQ(Seen(), 1);
}

TEST_F(Culling, TheSpotUnderThePointerCountsOnceAmongTheImportantPositions) {
    PlainWall(5);
    manager->m_includeMouse = true;
    Frame();  // the cameras and the pointer settle
    struct Case {
        Vec3 aimedAt;
        size_t positions;
    } cases[] = {{{0, 0, 5}, 2}, {{0, 10, 5}, 1}};
    for (const Case& c : cases) {
        // Going through the screen point aims the pointer's ray at a chosen place in the world.
        // The first hits the wall, the second passes above its top at y 1 and adds no position.
        Vec3 screen = camera->WorldToScreenPoint(c.aimedAt);
        engine::Input::SetPointer(false, {screen.x, screen.y});
        Frame();
        auto positions = manager->FindImportantPositions();
        ASSERT_EQ(positions.size(), c.positions);
        EXPECT_EQ(positions[0], Vec3(0, 0, 10));
        if (c.positions == 2) {
            EXPECT_NEAR(positions[1].z, 4.75f, 1e-3);  // the wall's near face
        }
    }
}

}  // namespace
