/*
 * Runs small built levels frame by frame and checks the fighter, the enemies and their points: how
 * they start, end the intro, report contacts and die. Most tests load a level, put an event or a
 * changed field in by hand, step some frames and then look at both the entity's components and the
 * scene objects. How many frames are stepped matters, since an event raised late in one frame is
 * taken up in the next. The last tests need no level and check how clip events and the animator's
 * speed are passed on.
 */
#include <gtest/gtest.h>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "actors/Ragdoll.h"
#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/Game.h"
#include "records/Components.h"
#include "scenery/AnimationAction.h"
#include "scenery/AnimatorSettings.h"
#include "screens/Screens.h"
#include "screens/UI.h"
#include "support/LevelFixture.h"

using game::GameState;
using game::PointType;

namespace {

// GoogleTest builds this anew for each test, so no test sees another's world.
struct ActorsTest : ::testing::Test {
    fixture::GameWorld w;
};

TEST_F(ActorsTest, FighterStartsWithItsEntityAndItsStartingLook) {
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Foot}));
    game::Player& player = w.player();
    ecs::World& world = w.world();
    ASSERT_TRUE(player.Entity.IsAlive());
    // `AddOrGet` would add a missing component, so the value is compared too: a newly added
    // reference would not point at this fighter.
    EXPECT_EQ(world.AddOrGet<game::PlayerRef>(player.Entity).value.Get(), &player);
    EXPECT_TRUE(world.Has<game::Direction>(player.Entity));
    EXPECT_TRUE(world.Has<game::TransformRef>(player.Entity));
    EXPECT_FLOAT_EQ(world.AddOrGet<game::ReloadTime>(player.Entity).delayForAttack, 0);
    // The four are those looked up above; a fifth would mean that the start adds something more.
    EXPECT_EQ(world.ComponentCount(player.Entity), 4u);

    EXPECT_FALSE(player.AttackFX->ActiveSelf());
    EXPECT_FALSE(player.StartFX->isPlaying());  // saved playing in the scene
    EXPECT_FALSE(player.AimLineRenderer->enabled());
    EXPECT_FALSE(player.ReloadImage->node().ActiveSelf());
    for (auto& body : player.Ragdoll->Rigidbodies) {
        EXPECT_TRUE(body->isKinematic());
        EXPECT_FALSE(body->useGravity());
    }
    EXPECT_TRUE(player.Animator->enabled());
    // The fighter is moved to the first enemy's start point as the level loads.
    EXPECT_EQ(player.node().Position(), w.enemy(0).StartPoint->Position());
}

TEST_F(ActorsTest, EnemiesAndPointsStartWithTheirComponents) {
    w.LoadLevel(fixture::LevelBuilder()
                    .Enemy({PointType::Foot, PointType::Head}, /*move=*/true)
                    .Enemy({PointType::LeftHand, PointType::Head}, /*move=*/true)
                    .Enemy({PointType::Head}, /*move=*/false));
    w.Frame();
    ecs::World& world = w.world();
    struct Expect {
        float reload;
        bool ready, move;
    };
    // Only the first enemy is the current one: it is ready, has the longer delay and stands still
    // although it was built to move. The second was built to move and does; the third was not.
    const Expect expected[] = {{2, true, false}, {1.5f, false, true}, {1.5f, false, false}};
    for (size_t i = 0; i < 3; ++i) {
        game::EnemyActor& enemy = w.enemy(i);
        SCOPED_TRACE("enemy " + std::to_string(i));
        EXPECT_EQ(world.AddOrGet<game::Enemy>(enemy.Entity).value.Get(), &enemy);
        EXPECT_FLOAT_EQ(world.AddOrGet<game::ReloadTime>(enemy.Entity).delayForAttack, expected[i].reload);
        EXPECT_EQ(world.Has<game::ReadyFlag>(enemy.Entity), expected[i].ready);
        EXPECT_EQ(enemy.Animator->GetBool("Move"), expected[i].move);
        EXPECT_FLOAT_EQ(enemy.Puppet->mappingWeight, 0);
        EXPECT_TRUE(enemy.Animator->IsInState("SpecAnim"));
        EXPECT_FALSE(enemy.PreAttackFX->ActiveSelf());
        for (auto& material : enemy.Renderers[0]->sharedMaterials()) EXPECT_EQ(material, enemy.StartMaterial);
        for (auto& point : enemy.Points) {
            EXPECT_EQ(point->Actor.Get(), &enemy);
            EXPECT_EQ(world.AddOrGet<game::PointRef>(point->Entity).value.Get(), point.Get());
            // Hidden at start; the marker rule then shows the current enemy's two points in the frame.
            EXPECT_EQ(point->View->ActiveSelf(), i == 0);
            EXPECT_FALSE(point->TargetSprite->ActiveSelf());
            EXPECT_FALSE(point->ParticleTarget->ActiveSelf());
        }
    }
}

TEST_F(ActorsTest, PointsCopyTheirRenderersPropertyBlocksAtStart) {
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Head}));
    game::Point& point = w.point(0, 0);
    engine::PropertyBlock bar;
    bar.SetFloat("_Fill", 0.5f);
    // Set after the load but before the first frame, in which the point takes its copy.
    point.BarRender->SetPropertyBlock(bar);
    w.Frame();
    EXPECT_FLOAT_EQ(point.BarBlock.GetFloat("_Fill"), 0.5f);
    EXPECT_TRUE(point.block.Empty());  // no tinted renderer on this point
}

TEST_F(ActorsTest, EnemiesStartOutOfStepAndSetTheFootParameterEveryFrame) {
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Head}).Enemy({PointType::Head}));
    w.enemy(1).AnimationFootIndex = 0.75f;
    w.Frame();
    float t0 = w.enemy(0).Animator->GetNormalizedTime(), t1 = w.enemy(1).Animator->GetNormalizedTime();
    // Each enemy draws its own starting offset, so two with the same clip do not move as one.
    EXPECT_NE(t0, t1);
    EXPECT_LE(std::max(t0, t1),
              0.25f + 2.0f / 60.0f / 2.0f);  // drawn from [0, 0.25], then one frame of a 2 s clip
    EXPECT_FLOAT_EQ(w.enemy(1).Animator->GetFloat("Foot"), 0.75f);
}

TEST_F(ActorsTest, PresetEntityIsReusedAndMaterialSwapSkipsMissingRenderers) {
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Head}));
    // A second scene enemy with its entity already set, and a renderer list with a destroyed entry.
    ecs::Entity preset = w.world().NewEntity();
    // The flag marks this entity: finding it again after the frame shows that the enemy joined the
    // preset entity and kept what was on it.
    w.world().AddOrGet<game::FootCutFlag>(preset);
    game::EnemyActor& enemy = w.enemy(0);
    enemy.Entity = preset;
    auto& gone = engine::Node::Create("Gone", &enemy.node()).Add<engine::MeshRenderer>();
    enemy.AddRenderer(gone);
    auto& kept = engine::Node::Create("Kept", &enemy.node()).Add<engine::MeshRenderer>();
    // Three empty slots, to show that the swap fills each one and keeps their number.
    kept.SetSharedMaterials({nullptr, nullptr, nullptr});
    enemy.AddRenderer(kept);
    engine::Node::DestroyImmediate(gone.node());
    // The builder's own renderer, the destroyed one and the kept one: destroying a renderer leaves
    // its entry in the list, so the swap has to step over it.
    ASSERT_EQ(enemy.Renderers.size(), 3u);
    EXPECT_EQ(enemy.Renderers[2].Get(), &kept);

    w.Frame();
    EXPECT_EQ(enemy.Entity, preset);
    EXPECT_TRUE(w.world().Has<game::Enemy>(preset));
    EXPECT_TRUE(w.world().Has<game::FootCutFlag>(preset));
    ASSERT_EQ(kept.sharedMaterials().size(), 3u);
    for (auto& material : kept.sharedMaterials()) EXPECT_EQ(material, enemy.StartMaterial);
}

TEST_F(ActorsTest, IntroEndsThroughTheRelaysAndTheFighterAsksForItsOrbit) {
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Head}));
    w.Frame();
    // The game's start event sits on an entity of its own, unlike the one the fighter raises on
    // itself when the intro ends.
    w.world().AddOrGet<game::StartGameEvent>(w.world().NewEntity());
    w.Frame();
    ecs::Entity fighter = w.playerEntity();
    ASSERT_TRUE(w.world().Has<game::SpecAnimFlag>(fighter));
    w.Frame(15);  // 0.25 s into the intro clip its start marker (at 0.2 s) plays the start effect
    EXPECT_TRUE(w.player().StartFX->isPlaying());
    // With the 15 frames before, this makes 95 frames at 60 a second, about 1.58 s, just past the
    // marker.
    w.Frame(80);  // its end marker, at 1.5 s
    EXPECT_FALSE(w.player().StartFX->isPlaying());
    EXPECT_FALSE(w.world().Has<game::SpecAnimFlag>(fighter));
    // The end marker raised the fighter's own event, and the next pass took up the orbit with it.
    EXPECT_FALSE(w.world().Has<game::StartGameEvent>(fighter));
    EXPECT_TRUE(w.world().Has<game::PolarCoordinates>(fighter));
    EXPECT_FALSE(w.player().Animator->GetBool("isSpecAnim"));
    EXPECT_EQ(w.runtime().GameState, GameState::PreStart);  // the fighter's own event starts nothing

    // Ending the intro again without its flag still raises the event and clears the flag.
    w.player().Animator->SetBool("isSpecAnim", true);
    // Called directly, as the clip's end marker would do it. The flag component is already gone,
    // and the animator's parameter was set again above so that its clearing can be seen.
    w.player().EndSpec();
    EXPECT_TRUE(w.world().Has<game::StartGameEvent>(fighter));
    EXPECT_FALSE(w.player().Animator->GetBool("isSpecAnim"));
}

TEST_F(ActorsTest, IntroEndOutsideALevelOnlyStopsTheEffectAndTheFlag) {
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Head}));
    game::Player& player = w.player();
    // The fighter's object outlives the world here, so there is no entity left to raise the event
    // on.
    w.world().Destroy();
    player.StartFX->Play();
    player.Animator->SetBool("isSpecAnim", true);
    player.EndSpec();
    EXPECT_FALSE(player.StartFX->isPlaying());
    EXPECT_FALSE(player.Animator->GetBool("isSpecAnim"));
}

TEST_F(ActorsTest, ContactsKeepTheLastVolumeAndAreReportedOnceTheWorldHasGone) {
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Head}));
    auto& a = engine::Node::Create("A").Add<engine::SphereCollider>();
    auto& b = engine::Node::Create("B").Add<engine::SphereCollider>();
    game::Player& player = w.player();
    player.OnTriggerEnter(a);
    // An entity holds one component of a type, so the second contact replaces the first instead of
    // queueing behind it.
    player.OnTriggerEnter(b);
    EXPECT_EQ(w.world().AddOrGet<game::OnTriggerEnter>(player.Entity).value.Get(), &b);
    w.Frame();  // the trigger step discards it
    EXPECT_FALSE(w.world().Has<game::OnTriggerEnter>(player.Entity));

    // Copied while the world still exists, to ask the handle itself afterwards whether it is
    // alive.
    ecs::Entity entity = player.Entity;
    w.world().Destroy();
    try {
        player.OnTriggerEnter(a);
        // Reached only when nothing was thrown. The message is checked below as well, because it
        // has to name the object at fault.
        ADD_FAILURE() << "a contact without a level world is a scene error";
    } catch (const engine::SceneError& error) {
        EXPECT_NE(std::string(error.what()).find("fighter 'Player'"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(entity.IsAlive());
}

TEST_F(ActorsTest, DeathFrameByFrame) {
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Head}));
    w.Frame(2);
    game::Player& player = w.player();
    ecs::World& world = w.world();
    ecs::Entity fighter = player.Entity;
    // Taken before the death: the swords are then cut loose from their parent and must keep their
    // place in the world.
    engine::Vec3 swordAt = player.SwordLeft->Position();

    world.AddOrGet<game::DeadEvent>(fighter);
    w.Frame();  // step 9: the death itself, after step 3 has looked for a loss
    for (auto& body : player.Ragdoll->Rigidbodies) {
        EXPECT_FALSE(body->isKinematic());
        EXPECT_TRUE(body->useGravity());
    }
    EXPECT_FALSE(player.Animator->enabled());
    EXPECT_EQ(player.SwordLeft->Parent(), nullptr);
    EXPECT_EQ(player.SwordRight->Parent(), nullptr);
    EXPECT_EQ(player.SwordLeft->Position(), swordAt);
    for (auto& fx : player.DeadFX) EXPECT_TRUE(fx->isPlaying());
    // The camera turns to the first ragdoll body, which moves with the fall.
    EXPECT_EQ(w.game().SceneData.BeginVirtualCamera->LookAt.Get(), &player.Ragdoll->Rigidbodies[0]->node());
    EXPECT_TRUE(world.Has<game::DeadFlag>(fighter));
    EXPECT_TRUE(world.Has<game::LoseEvent>(fighter));
    EXPECT_FALSE(world.Has<game::DeadEvent>(fighter));
    EXPECT_FALSE(world.Has<game::Direction>(fighter));
    // The loss event was raised in step 9, after this frame's step 3 had passed, so the state
    // changes one frame later.
    EXPECT_EQ(w.runtime().GameState, GameState::Before);

    w.Frame();  // steps 3 and 5: the loss
    EXPECT_EQ(w.runtime().GameState, GameState::Lose);
    EXPECT_TRUE(w.ui().LoseScreen->node().ActiveSelf());

    // A second contact repeats the death, but the loss is not raised again.
    world.AddOrGet<game::DeadEvent>(fighter);
    // One frame for the repeated death and one more in which a loss could be taken up.
    w.Frame(2);
    EXPECT_TRUE(world.Has<game::LoseEvent>(fighter));
    EXPECT_EQ(w.runtime().GameState, GameState::Lose);
}

TEST_F(ActorsTest, RagdollSwitchesBackAndForth) {
    w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Head}));
    game::Ragdoll& ragdoll = *w.player().Ragdoll;
    // Starting from `Disable` makes sure that `Enable` has something to undo in each body.
    ragdoll.Disable();
    ragdoll.Enable();
    // Fails if a body is still kinematic or has no gravity; a limp body needs both settings right.
    for (auto& body : ragdoll.Rigidbodies) EXPECT_FALSE(body->isKinematic() || !body->useGravity());
    EXPECT_FALSE(ragdoll.Animator->enabled());
}

// Counts its calls. `Methods` gives `Count` a name, since the event lists below call their targets
// by a string.
struct Counter : engine::Behaviour {
    int calls = 0;
    void Count() { ++calls; }
    static void Methods(engine::MethodTable<Counter>& t) { t.Add("Count", &Counter::Count); }
};

TEST_F(ActorsTest, RelaysForwardClipEventsToTheirLists) {
    engine::BehaviourTypes::Register<Counter>("Counter");
    engine::Node& node = engine::Node::Create("Model");
    auto& counter = node.Add<Counter>();
    auto& action = node.Add<game::AnimationAction>();
    action.OnAttack.Add(counter, "Count");
    // The numbers are running totals, not calls per event: Attack brings the count to 1 and Hit,
    // which reaches the same list, to 2. FootL and EndSpec have empty lists and leave it at 2.
    const std::pair<const char*, int> events[] = {{"Attack", 1}, {"Hit", 2}, {"FootL", 2}, {"EndSpec", 2}};
    for (auto [event, calls] : events) {
        EXPECT_TRUE(node.Invoke(event)) << event;  // lists left empty do nothing
        EXPECT_EQ(counter.calls, calls) << event;
    }

    auto& settings = node.Add<game::AnimatorSettings>();
    settings.OnEndRightHand.Add(counter, "Count");
    // This takes the shared count from 2 to 3; StartAttack, whose list is empty, adds nothing.
    EXPECT_TRUE(node.Invoke("EndAttackRightHand"));
    EXPECT_TRUE(node.Invoke("StartAttack"));
    EXPECT_EQ(counter.calls, 3);
}

TEST_F(ActorsTest, AnimatorSettingsSetsItsAnimatorsSpeedOnCreation) {
    engine::Node& node = engine::Node::Create("Model");
    // On an active node the components would wake as they are added, before `Speed` is set. Held
    // inactive, they wake at `SetActive(true)` and find 1.5.
    node.SetActive(false);
    auto& animator = node.Add<engine::Animator>();
    auto& settings = node.Add<game::AnimatorSettings>();
    settings.Speed = 1.5f;
    node.SetActive(true);
    EXPECT_FLOAT_EQ(animator.speed, 1.5f);
    EXPECT_EQ(settings.Animator(), &animator);
}

}  // namespace
