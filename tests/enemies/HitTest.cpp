/*
 * Builds small levels, strikes points on the first enemy and checks what the hit leaves behind in
 * health, point list, entity flags, rendering, physics and UI. The usual path is to load a level
 * and run its first frame, strike a point, then run one more frame in which the hit is resolved.
 * Impulses, falls and the health bar need further frames before their results can be read. Point
 * indices refer to the enemy's current list, which shrinks as points die, so tests keep references
 * taken before the strike.
 */
#include <gtest/gtest.h>

#include "actors/BodyParts.h"
#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Node.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Slider.h"
#include "records/Components.h"
#include "screens/Screens.h"
#include "screens/UI.h"
#include "support/LevelFixture.h"

using engine::Vec3;
using fixture::PointPlan;
using game::PointType;

namespace {

// Compares axis by axis, so the tolerance bounds each component and not the distance. The checks
// are non-fatal: a failure on x still lets y and z report, with the label saying which item was
// off.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// GoogleTest builds a new fixture for each test, so settings changed on the world do not reach the
// next test. Within a test, looping over cases calls Load again on the same world, and references
// from the previous round must be fetched anew.
struct HitTest : ::testing::Test {
    fixture::GameWorld w;

    /// One enemy with these points (and, with `second`, a second enemy so that the health slider shows),
    /// started and past its first frame.
    void Load(std::vector<PointPlan> points, bool second = false) {
        fixture::LevelBuilder level;
        level.Enemy(fixture::EnemyPlan{std::move(points)});
        // Added after the enemy under test, which therefore keeps index 0.
        if (second) level.Enemy({PointType::Head});
        w.LoadLevel(level);
        w.Frame();
    }
    ecs::World& world() { return w.world(); }
    ecs::Entity enemy() { return w.enemy(0).Entity; }
    /// The point by its authored index, also once it has left the enemy's list.
    game::Point& authored(size_t index) {
        return *w.enemy(0).node().Find("Point" + std::to_string(index))->Get<game::Point>();
    }
    // Takes a position in the enemy's current point list. When a point dies the later ones move
    // down, so after the death of point 0 the former point 1 is struck with index 0. The default
    // strike takes 1 health, which also kills a point planned without a health value.
    void StrikeAndResolve(size_t point) {
        w.Strike(0, point);
        w.Frame();
    }
};

TEST_F(HitTest, ADyingPointLeavesItsEnemyAndMarksTheLimbItWas) {
    struct Case {
        PointType type;
        bool footCut, leftHandCut, enemyDead;
    } cases[] = {
        {PointType::RightHand, false, false, false},
        {PointType::LeftHand, false, true, false},
        {PointType::Foot, true, false, false},
        {PointType::Head, false, false, true},  // a head kills its enemy, and marks nothing
    };
    for (const Case& c : cases) {
        // The enum's value is the index into the names, so both must keep the same order.
        SCOPED_TRACE(game::PointTypeNames()[static_cast<size_t>(c.type)]);
        // The second point keeps the list from emptying. Without it, every row would end with a
        // dead enemy and the head's own effect could not be told apart.
        Load({{c.type}, {PointType::RightHand, 2}});
        // Taken before the strike, since afterwards index 0 is the right hand. The reference stays
        // usable because a dying point is deactivated and dropped from the list while its object
        // lives on.
        game::Point& point = w.point(0, 0);
        StrikeAndResolve(0);
        EXPECT_FLOAT_EQ(point.Health, 0);
        // Fatal on failure, because the next line reads element 0.
        ASSERT_EQ(w.enemy(0).Points.size(), 1u);
        EXPECT_NE(w.enemy(0).Points[0].Get(), &point);
        EXPECT_FALSE(point.node().ActiveSelf());
        EXPECT_TRUE(point.Root->ActiveSelf());
        EXPECT_EQ(world().Has<game::FootCutFlag>(enemy()), c.footCut);
        EXPECT_EQ(world().Has<game::LeftHandCutFlag>(enemy()), c.leftHandCut);
        EXPECT_EQ(world().Has<game::DeadEvent>(enemy()), c.enemyDead);
        EXPECT_FALSE(world().Has<game::HitEvent>(enemy()));
    }
}

TEST_F(HitTest, AHeadStrikeKillsTheEnemyWithHealthLeftAndTheHeadStays) {
    // The head goes from 3 to 2 and the foot is untouched, so neither a point's death nor an empty
    // list can account for the enemy dying.
    Load({{PointType::Foot}, {PointType::Head, 3}});
    game::Point& head = w.point(0, 1);
    StrikeAndResolve(1);
    EXPECT_TRUE(world().Has<game::DeadEvent>(enemy()));
    EXPECT_FLOAT_EQ(head.Health, 2);
    ASSERT_EQ(w.enemy(0).Points.size(), 2u);
    EXPECT_EQ(w.enemy(0).Points[1].Get(), &head);
    EXPECT_TRUE(head.node().ActiveSelf());
}

TEST_F(HitTest, TheLastPointsDeathKillsTheEnemy) {
    // Neither point is a head, so the enemy's death can only come from running out of points.
    Load({{PointType::Foot}, {PointType::RightHand}});
    StrikeAndResolve(0);
    EXPECT_FALSE(world().Has<game::DeadEvent>(enemy()));
    StrikeAndResolve(0);  // the right hand, now first in the list
    EXPECT_TRUE(w.enemy(0).Points.empty());
    EXPECT_TRUE(world().Has<game::DeadEvent>(enemy()));
}

TEST_F(HitTest, HealthExactlyZeroDiesAndAPositiveFractionLives) {
    // The values are exact in binary floating point, so repeated subtraction lands on 0 without
    // rounding. No row strikes again after the point has died; a further strike at index 0 would
    // hit the right hand instead.
    struct Case {
        float health, damage;
        int strikes;
        bool dies;
    } cases[] = {
        {1, 1, 1, true},          {0.75f, 0.25f, 3, true},  // 0.75 − 3 × 0.25 is exactly 0
        {0.75f, 0.25f, 2, false}, {1.25f, 1, 1, false},    {0.5f, 1, 1, true},  // below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.health) + " after " + std::to_string(c.strikes) + " × " +
                     std::to_string(c.damage));
        Load({{PointType::Foot, c.health}, {PointType::RightHand}});
        game::Point& point = w.point(0, 0);
        for (int i = 0; i < c.strikes; ++i) {
            w.Strike(0, 0, c.damage);
            w.Frame();
        }
        // Health is not clamped at zero: 0.5 struck for 1 is expected to read -0.5.
        EXPECT_FLOAT_EQ(point.Health, c.health - c.damage * static_cast<float>(c.strikes));
        EXPECT_EQ(point.node().ActiveSelf(), !c.dies);
        EXPECT_EQ(w.enemy(0).Points.size(), c.dies ? 1u : 2u);
    }
}

TEST_F(HitTest, TheHealthSliderCountsPointsLeftNotHealth) {
    // Three points hold 4 health in total, so a slider that summed health would start at 4 and not
    // at 3.
    Load({{PointType::Foot, 2}, {PointType::LeftHand}, {PointType::RightHand}}, /*second=*/true);
    engine::Slider& slider = *w.ui().GameScreen->EnemyHealthSlider;
    ASSERT_FLOAT_EQ(slider.value(), 3);
    StrikeAndResolve(0);  // the foot survives with 1 of 2
    EXPECT_FLOAT_EQ(slider.value(), 3);
    // The left hand has 1 health and dies. The foot was ahead of it in the list and stays at index
    // 0, so the next strike takes its last health and leaves only the right hand.
    StrikeAndResolve(1);
    EXPECT_FLOAT_EQ(slider.value(), 2);
    StrikeAndResolve(0);
    EXPECT_FLOAT_EQ(slider.value(), 1);
}

TEST_F(HitTest, TheTintFollowsHealthAndShowsOnlyOnATintedPoint) {
    for (bool tinted : {true, false}) {
        SCOPED_TRACE(tinted ? "tinted" : "render unset");
        Load({{PointType::Foot, 2, tinted}});
        game::Point& point = w.point(0, 0);
        StrikeAndResolve(0);
        // Half the health left: half-way from red (none left) to white (full).
        engine::Color tint = point.block.GetColor("_Color", engine::Color::Black());
        EXPECT_EQ(tint, (engine::Color{1, 0.5f, 0.5f, 1}));
        if (tinted) {
            EXPECT_EQ(point.render->propertyBlock(), point.block);
        }
        EXPECT_TRUE(point.CutPart->IsCut());  // the rest of the hit went on
        EXPECT_FALSE(world().Has<game::HitEvent>(enemy()));
    }
}

TEST_F(HitTest, TheHealthBarRunsDownAtFiveHealthPerSecond) {
    Load({{PointType::Foot, 2}});
    game::Point& point = w.point(0, 0);
    StrikeAndResolve(0);
    // One step in the strike's frame: 2 − 5/60 of a full health of 2.
    EXPECT_NEAR(point.BarBlock.GetFloat("_Fill"), (2 - 5.0f / 60) / 2, 1e-5f);
    EXPECT_EQ(point.BarRender->propertyBlock(), point.BarBlock);
    // Ten more frames make eleven steps: 2 − 55/60 leaves about 1.083 health shown, a fill of
    // about 0.54, still above the target of 0.5.
    w.Frame(10);
    EXPECT_NEAR(point.BarBlock.GetFloat("_Fill"), (2 - 11 * 5.0f / 60) / 2, 1e-5f);
    w.Frame();  // the twelfth step reaches the new health, and the bar stops there
    EXPECT_FLOAT_EQ(point.BarBlock.GetFloat("_Fill"), 0.5f);
    // A value the bar would not produce itself. If it were still being written after reaching its
    // target, the next frame would replace the 7.
    point.BarBlock.SetFloat("_Fill", 7);
    w.Frame();
    EXPECT_FLOAT_EQ(point.BarBlock.GetFloat("_Fill"), 7);
}

TEST_F(HitTest, EffectsPlayWhereTheyHappenAndDeathEffectsAtTheLoosePart) {
    for (bool loose : {true, false}) {
        SCOPED_TRACE(loose ? "with a loose part" : "without one");
        Load({{PointType::Foot, 1, false, false, loose}, {PointType::Head}});
        game::Point& point = w.point(0, 0);
        Vec3 target = point.Target->Position();
        // Read before the strike, because the hit releases the loose part and it may then move.
        // Without a loose part the pointer must not be followed, and the struck target stands in
        // as the place.
        Vec3 deathAt = loose ? point.DistortionObject->node().Position() : target;
        StrikeAndResolve(0);
        for (auto& [effects, at] :
             {std::pair{&point.ParticleHit, target}, std::pair{&point.ParticleDied, deathAt}})
            for (auto& fx : *effects) {
                EXPECT_TRUE(fx->isPlaying());
                EXPECT_EQ(fx->node().Parent(), nullptr);  // left behind, not carried by the body
                ExpectNear(fx->node().Position(), at, 1e-6f, fx->node().Name());
            }
    }
}

TEST_F(HitTest, TheStrikePushesThePuppetAlongTheFightersForward) {
    // Set before loading, so the values are in place by the time the level starts.
    w.settings->PuppetHitForce = 2;
    w.settings->PuppetPinHitWeight = 0;  // nothing pulls the body back
    Load({{PointType::Foot, 2}});
    w.player().node().SetRotation(engine::FromEuler({0, 90, 0}));  // facing +x
    game::Point& point = w.point(0, 0);
    StrikeAndResolve(0);
    EXPECT_FLOAT_EQ(w.enemy(0).Puppet->mappingWeight, 1);
    EXPECT_FLOAT_EQ(w.enemy(0).Puppet->pinWeight, 0);
    // A frame is 1/60 s and a physics step 0.02 s, so one frame may pass without a step. Three
    // frames cover 0.05 s, enough for the impulse to show in the velocities.
    w.Frame(3);
    // An impulse of 2 on the puppet's 1 kg hips; the severed piece takes 2 / 20 on its 1 kg.
    Vec3 body = point.BodyTargetRigidbody->velocity();
    EXPECT_NEAR(body.x, 2, 1e-3f);
    EXPECT_NEAR(body.z, 0, 1e-3f);
    Vec3 piece = point.CutPart->PieceBody()->velocity();
    EXPECT_NEAR(piece.x, 0.1f, 1e-3f);
    EXPECT_NEAR(piece.z, 0, 1e-3f);
    Vec3 spin = point.CutPart->PieceBody()->angularVelocity();
    EXPECT_GT(spin.x, 0);  // spun about the push, in the piece's own axes
    EXPECT_NEAR(spin.z, 0, 1e-3f);
}

TEST_F(HitTest, TheSeveredPieceIsTheSkinnedPoseAtTheStrike) {
    Load({{PointType::Foot, 2}});
    game::Point& point = w.point(0, 0);
    game::CutPart& part = *point.CutPart;
    engine::SkinnedMeshRenderer& skin = *part.Skin;
    // Moving a bone and scaling the skin make the current pose differ from the authored one. A
    // piece cut from the unposed mesh, or one that ignored the scale, would miss the expected
    // vertices.
    skin.bones[0]->SetLocalPosition(skin.bones[0]->LocalPosition() + Vec3(0.5f, 0, 0));  // the pose now
    skin.node().SetLocalScale(Vec3(2));
    std::vector<Vec3> posed = skin.SkinnedWorldPositions();
    size_t renderers = w.enemy(0).Renderers.size();

    StrikeAndResolve(0);
    engine::Node& piece = *part.Mesh;
    EXPECT_EQ(piece.Parent(), nullptr);
    EXPECT_EQ(piece.Position(), skin.node().Position());
    // The skin's scale of 2 must already be in the vertices, so the piece itself is left at scale
    // 1; applying it in both places would double the size.
    EXPECT_EQ(piece.LocalScale(), Vec3(1));
    EXPECT_FALSE(skin.enabled());
    engine::MeshRenderer& drawn = *part.PieceRenderer();
    ASSERT_EQ(drawn.mesh->positions.size(), posed.size());
    for (size_t v = 0; v < posed.size(); ++v)
        ExpectNear(piece.TransformPoint(drawn.mesh->positions[v]), posed[v], 1e-5f,
                   "vertex " + std::to_string(v));
    EXPECT_EQ(piece.Get<engine::MeshCollider>()->points(), drawn.mesh->positions);
    EXPECT_FALSE(part.PieceBody()->isKinematic());
    ASSERT_EQ(w.enemy(0).Renderers.size(), renderers + 1);
    EXPECT_EQ(w.enemy(0).Renderers.back().Get(), &drawn);
    EXPECT_EQ(drawn.sharedMaterials(), std::vector<engine::MaterialPtr>{w.enemy(0).StartMaterial});
}

// The sever has a burst (and its sound) of its own: once, where the cut is made, not on every strike.
TEST_F(HitTest, OnlyTheStrikeThatSeversPlaysTheSeverBurst) {
    // Three health lets the point outlive both strikes, 3 to 2 to 1, so no death effect or list
    // change gets mixed in.
    Load({{PointType::Foot, 3}});
    game::Point& point = w.point(0, 0);
    // Parented to the part's mesh, so a burst that was not detached at the cut would be carried
    // along by the flying piece.
    engine::Node& fxNode = engine::Node::Create("Sever", point.CutPart->Mesh.Get());
    auto& burst = fxNode.Add<engine::ParticleEffect>();
    burst.playOnAwake = false;
    burst.loop = false;
    burst.Stop();  // enabled before it was told not to play at once
    point.CutPart->SeverFX = burst;
    w.Frame();
    const Vec3 cutAt = fxNode.Position();
    EXPECT_FALSE(burst.isPlaying());

    StrikeAndResolve(0);
    EXPECT_TRUE(burst.isPlaying());
    EXPECT_EQ(fxNode.Parent(), nullptr);  // it stays where the cut was, the piece flies on
    w.Frame(2);
    ExpectNear(fxNode.Position(), cutAt, 1e-5f, "the sever burst");

    // Silences the first burst, so that finding it playing after the second strike could only mean
    // it was started again.
    burst.Stop();
    StrikeAndResolve(0);
    EXPECT_FALSE(burst.isPlaying()) << "a strike on a severed part is no sever";
    EXPECT_FLOAT_EQ(point.Health, 1);
}

TEST_F(HitTest, ASecondStrikeLeavesTheSeveredPieceAsItIs) {
    w.settings->PuppetHitForce = 2;
    Load({{PointType::Foot, 3}});
    game::Point& point = w.point(0, 0);
    size_t renderers = w.enemy(0).Renderers.size();
    StrikeAndResolve(0);
    w.Frame(2);
    engine::Node& piece = *point.CutPart->Mesh;
    Vec3 flying = point.CutPart->PieceBody()->velocity();
    StrikeAndResolve(0);
    w.Frame();
    EXPECT_FLOAT_EQ(point.Health, 1);  // the rest of the hit went on
    // Cutting a second time would add another collider, body or renderer to the same node, and
    // list the piece twice with the enemy.
    EXPECT_EQ(piece.GetAll<engine::MeshCollider>().size(), 1u);
    EXPECT_EQ(piece.GetAll<engine::Rigidbody>().size(), 1u);
    EXPECT_EQ(piece.GetAll<engine::MeshRenderer>().size(), 1u);
    EXPECT_EQ(w.enemy(0).Renderers.size(), renderers + 1);
    Vec3 now = point.CutPart->PieceBody()->velocity();
    // Only the horizontal axes are compared, since gravity keeps changing the vertical speed
    // between the two readings.
    EXPECT_NEAR(now.z, flying.z, 1e-4f);  // no second throw
    EXPECT_NEAR(now.x, flying.x, 1e-4f);
}

TEST_F(HitTest, TheHitMarkerSitsOnTheStruckSpotOnScreen) {
    Load({{PointType::Foot, 2}});
    w.AimMainCamera({0, 1, 24}, engine::FromEuler({0, 180, 0}));  // level with the first point, facing it
    engine::Node& image = *w.ui().HitScreen->HitImage;
    // A known pitch and yaw on the image show that the hit replaces only the roll, for which
    // anything from 30 to 120 degrees is accepted.
    image.SetRotation(engine::FromEuler({10, 20, 0}));
    StrikeAndResolve(0);
    // The first point's target, (0, 1, 10), lies on the main camera's axis 14 ahead: the screen's centre.
    ExpectNear(image.Position(), {360, 640, 14}, 1e-3f, "marker");
    Vec3 euler = engine::ToEuler(image.Rotation());
    EXPECT_NEAR(euler.x, 10, 1e-3f);
    EXPECT_NEAR(euler.y, 20, 1e-3f);
    EXPECT_GE(euler.z, 30 - 1e-3f);
    EXPECT_LE(euler.z, 120 + 1e-3f);
    EXPECT_TRUE(w.ui().HitScreen->HitAnimation->IsPlaying());
}

TEST_F(HitTest, AStrikeThatMeetsAFaultIsResolvedOnceNotEveryFrame) {
    Load({{PointType::Foot, 3}});
    game::Point& point = w.point(0, 0);
    // Makes the sever step fail partway through the hit, after the health has been taken.
    point.CutPart->Skin = nullptr;
    StrikeAndResolve(0);
    EXPECT_TRUE(w.log.Contains("missing reference"));
    // An event left on the enemy would be resolved again in these frames, taking the point below
    // the expected 2.
    w.Frame(3);
    EXPECT_FLOAT_EQ(point.Health, 2);
    EXPECT_FALSE(world().Has<game::HitEvent>(enemy()));
}

TEST_F(HitTest, TheEnemysLockedBodyFallsFromItsFirstPointDeath) {
    Load({{PointType::Foot, 2}, {PointType::Head}});
    game::LockRigidbody& lock = *w.enemy(0).LockRigidbody;
    engine::Rigidbody& held = *lock.Rigidbody;
    // Undone by the next frame, which shows that the lock keeps enforcing the held state and does
    // not just set it once.
    held.SetKinematic(false);
    w.Frame();
    EXPECT_TRUE(held.isKinematic());  // held while the lock is on
    StrikeAndResolve(0);
    EXPECT_TRUE(lock.enabled());  // a hit alone does not release it
    StrikeAndResolve(0);
    EXPECT_FALSE(lock.enabled());
    float y = held.node().Position().y;
    w.Frame(20);
    EXPECT_FALSE(held.isKinematic());
    EXPECT_TRUE(held.useGravity());
    EXPECT_LT(held.node().Position().y, y);
}

TEST_F(HitTest, AStrikeShattersAnActiveCover) {
    Load({{PointType::Foot, 3, false, /*cover=*/true}});
    game::FracturedObject& cover = *w.point(0, 0).LockView;
    engine::Node& broken = *cover.FracturedView;
    EXPECT_FALSE(broken.ActiveSelf());
    StrikeAndResolve(0);
    EXPECT_FALSE(cover.node().ActiveSelf());
    EXPECT_TRUE(broken.ActiveSelf());
    EXPECT_EQ(broken.Parent(), nullptr);
    w.Frame(3);
    // Each 0.2 shard's near face is 0.4 from the centre of a push of 100 with radius 1, for one 0.02 s
    // step: 100 × (1 − 0.4) × 0.02 = 1.2 on 1 kg, outwards.
    EXPECT_NEAR(cover.FracturedRigidbodies[0]->velocity().x, -1.2f, 0.02f);
    EXPECT_NEAR(cover.FracturedRigidbodies[1]->velocity().x, 1.2f, 0.02f);
}

TEST_F(HitTest, ASeveredPieceAndAReleasedLoosePartFallOntoTheGround) {
    w.settings->PuppetHitForce = 5;
    // With 2 health the foot survives the strike, so the loose part is released by the hit itself
    // and not by the point's death.
    Load({{PointType::Foot, 2, false, false, /*loosePart=*/true}});
    w.player().node().SetRotation(engine::IdentityQuat());  // facing +z
    game::Point& point = w.point(0, 0);
    game::DistortionObject& loose = *point.DistortionObject;
    StrikeAndResolve(0);
    EXPECT_TRUE(w.log.Contains("force (0.00, 0.00, 5.00)"));
    EXPECT_EQ(loose.node().Parent(), nullptr);
    EXPECT_TRUE(loose.Collider->enabled());
    // Four seconds at 60 frames per second, long enough for both bodies to land and settle.
    w.Frame(240);
    // At rest on the ground's top (y = 0) on their half heights, 0.2 for the piece and 0.1 for the part.
    EXPECT_NEAR(point.CutPart->Mesh->Position().y, 0.2f, 0.05f);
    EXPECT_NEAR(loose.node().Position().y, 0.1f, 0.03f);
    EXPECT_LT(glm::length(loose.Rigidbody->velocity()), 0.05f);
}

TEST_F(HitTest, MarkerSpheresTakeTheChosenColourEachOnItsOwnMaterial) {
    // No frame is run yet: the shared material and its colour have to be read before the first
    // frame gives the spheres materials of their own.
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Foot, PointType::RightHand}));
    engine::MaterialPtr shared = w.point(0, 0).SphereRenderers[0]->sharedMaterial();
    ASSERT_EQ(shared, w.point(0, 1).SphereRenderers[0]->sharedMaterial());
    engine::Color before = shared->color;
    w.Frame();
    // The event sits on the first point's entity only, so the next frame should turn that sphere
    // green and leave the other red. With the event used up, the frame after that returns it to
    // red.
    world().AddOrGet<game::SetPointEvent>(w.point(0, 0).Entity);
    w.Frame();
    EXPECT_EQ(w.point(0, 0).SphereRenderers[0]->material()->color, engine::Color::Green());
    EXPECT_EQ(w.point(0, 1).SphereRenderers[0]->material()->color, engine::Color::Red());
    EXPECT_EQ(shared->color, before);
    EXPECT_FALSE(world().Has<game::SetPointEvent>(w.point(0, 0).Entity));  // one pass only
    w.Frame();
    EXPECT_EQ(w.point(0, 0).SphereRenderers[0]->material()->color, engine::Color::Red());
}

}  // namespace
