#include <gtest/gtest.h>

#include "actors/BodyParts.h"
#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "enemies/Head.h"
#include "enemies/PuppetHit.h"
#include "enemies/RagdollController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "support/LevelFixture.h"

using engine::Vec3;
using fixture::PointPlan;
using game::PointType;

namespace {

struct ReactionsTest : ::testing::Test {
    fixture::GameWorld w;

    void Load(std::vector<PointPlan> points = {{PointType::Foot}}) {
        w.LoadLevel(fixture::LevelBuilder().Enemy(fixture::EnemyPlan{std::move(points)}));
        w.Frame();
    }
};

TEST_F(ReactionsTest, TheFightersVolumeKnocksTheHeadLooseOnEveryTouch) {
    Load();
    game::Head& head = *w.enemy(0).node().Find("Head")->Get<game::Head>();
    game::RagdollController& ragdoll = *head.RagdollController;
    EXPECT_TRUE(head.Rigidbody->isKinematic());  // animated until touched
    EXPECT_TRUE(ragdoll.Animator->enabled());

    // The fighter's volume (radius 0.5) 0.6 in front of the head: its centre is 0.3 from the 0.3 skull,
    // so a push of 100 with radius 2 over one 0.02 s step gives the 1 kg head 100 × (1 − 0.3 / 2) × 0.02.
    Vec3 at = head.node().Position();
    w.player().node().SetPosition(at - Vec3(0, 0, 0.6f));
    w.Frame(4);
    EXPECT_TRUE(head.HitFx->isPlaying());
    EXPECT_FALSE(ragdoll.Animator->enabled());
    EXPECT_FALSE(head.Rigidbody->isKinematic());
    EXPECT_TRUE(head.Rigidbody->useGravity());
    EXPECT_NEAR(head.Rigidbody->velocity().z, 1.7f, 0.02f);

    // Another touch releases the ragdoll again and plays the effect again.
    ragdoll.Disable();
    head.HitFx->Stop();
    head.OnTriggerEnter(*w.player().node().Get<engine::SphereCollider>());
    EXPECT_TRUE(head.HitFx->isPlaying());
    EXPECT_FALSE(head.Rigidbody->isKinematic());
}

TEST_F(ReactionsTest, AVolumeNotTaggedAsTheFighterLeavesTheHeadAlone) {
    Load();
    game::Head& head = *w.enemy(0).node().Find("Head")->Get<game::Head>();
    auto& stranger = engine::Node::Create("Stranger").Add<engine::SphereCollider>();
    head.OnTriggerEnter(stranger);
    EXPECT_FALSE(head.HitFx->isPlaying());
    EXPECT_TRUE(head.RagdollController->Animator->enabled());
    EXPECT_TRUE(head.Rigidbody->isKinematic());
}

TEST_F(ReactionsTest, ALoosePartIsFixedUntilReleasedAndLogsOnlyWithABody) {
    Load({{PointType::Foot, 1, false, false, /*loosePart=*/true}});
    game::DistortionObject& part = *w.point(0, 0).DistortionObject;
    EXPECT_TRUE(part.Rigidbody->isKinematic());  // authored falling: fixed in place when created
    EXPECT_FALSE(part.Rigidbody->useGravity());
    EXPECT_FALSE(part.Collider->enabled());

    part.Rigidbody = nullptr;
    part.Hit({0, 0, 5}, {1, 1, 1});
    EXPECT_EQ(part.node().Parent(), nullptr);
    EXPECT_TRUE(part.Collider->enabled());
    EXPECT_FALSE(w.log.Contains("force"));
}

TEST_F(ReactionsTest, ACoverWithoutABrokenViewStaysAndStillScattersItsPieces) {
    Load({{PointType::Foot, 1, false, /*cover=*/true}});
    game::FracturedObject& cover = *w.point(0, 0).LockView;
    cover.FracturedView->SetActive(true);  // the shards, live on their own
    cover.FracturedView = nullptr;
    cover.Fracture();
    w.Frame(3);
    EXPECT_TRUE(cover.node().ActiveSelf());
    // As a shattering: 100 × (1 − 0.4) × 0.02 outwards on each 1 kg shard.
    EXPECT_NEAR(cover.FracturedRigidbodies[0]->velocity().x, -1.2f, 0.02f);
    EXPECT_NEAR(cover.FracturedRigidbodies[1]->velocity().x, 1.2f, 0.02f);
}

// The pusher: a 1 kg box 3 ahead of the main camera, put at (0, 1, -4) looking along +z; the box floats,
// and a static wall stands beside it.
struct PuppetHitTest : ReactionsTest {
    game::PuppetHit* pusher = nullptr;
    engine::Rigidbody* box = nullptr;
    engine::ParticleEffect* fx = nullptr;

    void SetUp() override {
        Load();
        w.AimMainCamera({0, 1, -4}, engine::IdentityQuat());
        engine::Node& target = engine::Node::Create("Box");
        target.SetPosition({0, 1, -1});
        target.Add<engine::BoxCollider>();
        box = &target.Add<engine::Rigidbody>();
        box->SetUseGravity(false);
        engine::Node& wall = engine::Node::Create("Wall");
        wall.SetPosition({3, 1, -1});
        wall.Add<engine::BoxCollider>();
        pusher = &engine::Node::Create("Pusher").Add<game::PuppetHit>();
        pusher->Force = 3;
        pusher->Radius = 2;
        fx = &engine::Node::Create("HitFX").Add<engine::ParticleEffect>();
        fx->playOnAwake = false;
        fx->Stop();
        pusher->HitFX = *fx;
        w.Frame();
    }
    /// Presses the pointer over the world point `at`, then lets the push act.
    void PressOver(Vec3 at) {
        Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(at);
        w.SetPointer(true, {screen.x, screen.y});
        w.Frame();
        w.SetPointer(false, {screen.x, screen.y});
        w.Frame(3);
    }
};

TEST_F(PuppetHitTest, AStraightPushGoesAlongTheViewWhereverTheRayMeetsTheBody) {
    PressOver({0.3f, 1.2f, -1.5f});  // off the box's centre, on its near face
    Vec3 v = box->velocity();
    EXPECT_NEAR(v.x, 0, 1e-4f);
    EXPECT_NEAR(v.y, 0, 1e-4f);
    EXPECT_NEAR(v.z, 3, 1e-4f);  // an impulse of 3 along the camera's +z on 1 kg
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_LT(glm::distance(fx->node().Position(), Vec3(0.3f, 1.2f, -1.5f)), 1e-3f);
}

TEST_F(PuppetHitTest, ARadialPushDrivesTheBodyAwayFromTheHit) {
    pusher->ExplosionForce = true;
    pusher->Force = 100;
    PressOver({0, 1, -1.5f});
    EXPECT_GT(box->velocity().z, 0);
    EXPECT_TRUE(fx->isPlaying());
}

TEST_F(PuppetHitTest, MissingABodyDoesNothingAtAll) {
    for (Vec3 at : {Vec3(3, 1, -1.5f), Vec3(0, 40, 30)}) {  // the wall without a body; open sky
        PressOver(at);
        EXPECT_EQ(box->velocity(), Vec3(0));
        EXPECT_FALSE(fx->isPlaying());
    }
}

}  // namespace
