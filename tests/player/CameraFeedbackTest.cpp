#include <gtest/gtest.h>

#include <vector>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "game/Game.h"
#include "player/VignetteSwitch.h"
#include "records/Components.h"
#include "screens/UI.h"
#include "support/LevelFixture.h"

using engine::Vec3;
using game::PointType;

namespace {

constexpr float kStep = 1.0f / 64;  // keeps the shakes' countdowns exact in binary

struct CameraFeedbackTest : ::testing::Test {
    fixture::GameWorld w;

    void SetUp() override {
        w.settings->ShakeDelay = 0.5f;
        w.settings->Stress = 100;
        fixture::NeverChoosePoints(*w.settings);
        // The head has its cover: a combo attack shakes it.
        w.LoadLevel(fixture::LevelBuilder().Enemy(fixture::EnemyPlan{{{PointType::Head, 1, false, true}}}));
        w.Frame(kStep);
    }
    float gain() { return w.game().SceneData.BeginVirtualCamera->noise.AmplitudeGain; }
    void Shake(float time, float trauma) {
        auto& shake = w.world().AddOrGet<game::ShakeFlag>(w.world().NewEntity());
        shake.time = time;
        shake.trauma = trauma;
    }
    game::VignetteSwitch& Zone(Vec3 centre) {
        engine::Node& node = engine::Node::Create("VignetteZone");
        node.SetPosition(centre);
        auto& box = node.Add<engine::BoxCollider>();
        box.SetTrigger(true);
        box.SetSize({4, 4, 4});
        return node.Add<game::VignetteSwitch>();
    }
    // Moves the fighter and lets the physics report what it now touches.
    void MoveFighterTo(Vec3 position) {
        w.player().node().SetPosition(position);
        w.Frame(3);
    }
    bool vignetteShown() { return w.ui().VignetteView->ActiveSelf(); }
};

TEST_F(CameraFeedbackTest, AStandardShakeHoldsItsStrengthForItsWholeTimeThenStopsDead) {
    EXPECT_FLOAT_EQ(gain(), 0);  // the level starts with a still camera
    size_t entities = w.world().EntityCount();
    auto& request = w.world().AddOrGet<game::ShakeEvent>(w.world().NewEntity());
    request.time = 9;  // a request's own figures are not read
    request.stress = 9;
    for (int frame = 1; frame <= 32; ++frame) {  // ShakeDelay 0.5 s
        w.Frame(kStep);
        ASSERT_FLOAT_EQ(gain(), 100) << "frame " << frame;
    }
    w.Frame(kStep);
    EXPECT_FLOAT_EQ(gain(), 0);
    EXPECT_EQ(w.world().EntityCount(), entities);  // the shake's entity went with it
}

TEST_F(CameraFeedbackTest, WithTwoShakesTheOneVisitedLastDecidesEachFrame) {
    struct Case {
        const char* name;
        float firstTime, firstTrauma, secondTime, secondTrauma;
        std::vector<float> gains;  // frame by frame
    };
    const Case cases[] = {
        {"the later shake outlasts the earlier", 2 * kStep, 5, 4 * kStep, 10, {10, 10, 10, 10, 0}},
        // When the later, shorter one ends its 0 is the frame's last word, though the other still runs.
        {"the earlier shake outlasts the later", 4 * kStep, 10, 2 * kStep, 5, {5, 5, 0, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shake(c.firstTime, c.firstTrauma);
        Shake(c.secondTime, c.secondTrauma);
        for (size_t frame = 0; frame < c.gains.size(); ++frame) {
            w.Frame(kStep);
            EXPECT_FLOAT_EQ(gain(), c.gains[frame]) << "frame " << frame + 1;
        }
        w.Frame(kStep);
        EXPECT_FLOAT_EQ(gain(), 0);
    }
}

TEST_F(CameraFeedbackTest, ATapShakesTheCameraInTheSameFrameOnlyWhileAComboIsOpen) {
    w.PlayToPlaying();
    for (bool combo : {false, true}) {
        SCOPED_TRACE(combo ? "combo open" : "no combo");
        if (combo)
            w.world().AddOrGet<game::ComboFlag>(w.playerEntity()).point =
                w.game().SceneData.Enemies[0]->Points[0];
        w.SetPointer(true);
        w.Frame(kStep);
        EXPECT_FLOAT_EQ(gain(), combo ? 100 : 0);
        w.SetPointer(false);
        w.Frame(kStep);
    }
}

TEST_F(CameraFeedbackTest, VignetteShowsInsideAZoneWhileTheFighterLives) {
    // Two overlapping zones: x from 18 to 22 and from 21 to 25.
    Zone({20, 2, 16});
    Zone({23, 2, 16});
    MoveFighterTo({0, 2, 16});
    EXPECT_FALSE(vignetteShown());

    MoveFighterTo({21.5f, 2, 16});  // in both
    EXPECT_TRUE(vignetteShown());
    MoveFighterTo({24.5f, 2, 16});  // out of the first only: the one flag is gone all the same
    EXPECT_FALSE(w.world().Has<game::VignetteFlag>(w.playerEntity()));
    EXPECT_FALSE(vignetteShown());
    MoveFighterTo({21.5f, 2, 16});
    EXPECT_TRUE(vignetteShown());

    w.world().AddOrGet<game::DeadEvent>(w.playerEntity());
    w.Frame(kStep);
    EXPECT_FALSE(vignetteShown());  // death hides it at once
    MoveFighterTo({30, 2, 16});
    MoveFighterTo({21.5f, 2, 16});  // entering while dead flags the fighter but shows nothing
    EXPECT_TRUE(w.world().Has<game::VignetteFlag>(w.playerEntity()));
    EXPECT_FALSE(vignetteShown());
}

TEST_F(CameraFeedbackTest, AZoneTouchedByTheFighterOutsideItsLevelChangesNothing) {
    game::VignetteSwitch& zone = Zone({20, 2, 16});
    auto& fighterVolume = *w.player().node().Get<engine::SphereCollider>();
    ecs::Entity fighter = w.playerEntity();
    w.world().Destroy();
    EXPECT_NO_THROW(zone.OnTriggerEnter(fighterVolume));
    EXPECT_NO_THROW(zone.OnTriggerExit(fighterVolume));
    EXPECT_FALSE(fighter.IsAlive());
}

}  // namespace
