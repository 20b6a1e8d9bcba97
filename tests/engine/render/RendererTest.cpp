/*
 * Checks the state that renderers, lines and particle effects keep, and how it changes over calls
 * and frames. One fixture has two renderers sharing a material, so a change made through one can
 * be seen not to reach the other. Another advances a particle effect in frames of 0.1 s, so
 * particle counts can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

struct RendererTest : ::testing::Test {
    // Declared first because members initialise in order, and the nodes of a and b below are
    // created in this app.
    App app;
    MaterialPtr shared = std::make_shared<Material>("Standard", Color::Red());
    MeshRenderer& a = Node::Create("A").Add<MeshRenderer>();
    MeshRenderer& b = Node::Create("B").Add<MeshRenderer>();
    void SetUp() override {
        shared->name = "Body";
        a.SetSharedMaterials({shared, shared});
        b.SetSharedMaterials({shared});
    }
};

// The first call to material() gives the renderer its own copies, one per slot even though both
// slots share one material. Assigning shared materials again discards them, so changes made to the
// copies are lost.
TEST_F(RendererTest, OwnMaterialsAreCopiesMadeOnce) {
    a.material()->color = Color::Green();
    EXPECT_EQ(shared->color, Color::Red()) << "the shared material is untouched";
    EXPECT_EQ(b.sharedMaterial(), shared);
    ASSERT_EQ(a.materials().size(), 2u);
    EXPECT_NE(a.materials()[0], shared);
    EXPECT_NE(a.materials()[0], a.materials()[1]) << "every slot gets its own copy";
    EXPECT_EQ(a.material(), a.materials()[0]) << "later calls return the same copy";
    EXPECT_EQ(a.material()->color, Color::Green());
    EXPECT_EQ(a.material()->name, "Body (Instance)");

    // Replacing the slots (a dead enemy's material) drops the copies.
    auto dead = std::make_shared<Material>("Standard", Color::Black());
    a.SetSharedMaterials({dead, dead});
    EXPECT_FALSE(a.HasOwnMaterials());
    EXPECT_EQ(a.sharedMaterials()[1], dead);
}

// Blocks travel by value in both directions. The later 0.75 stays in the local block, and the
// renderer keeps the 0.25 it was given.
TEST_F(RendererTest, PropertyBlocksCopyOnGetAndSet) {
    PropertyBlock block;
    a.GetPropertyBlock(block);
    EXPECT_TRUE(block.Empty());
    block.SetColor("_Color", Color::Green());
    block.SetFloat("_Fill", 0.25f);
    EXPECT_FALSE(a.propertyBlock().Has("_Color")) << "nothing changes before the block is applied";
    a.SetPropertyBlock(block);
    block.SetFloat("_Fill", 0.75f);
    EXPECT_FLOAT_EQ(a.propertyBlock().GetFloat("_Fill"), 0.25f) << "the renderer holds a copy";
    EXPECT_TRUE(b.propertyBlock().Empty()) << "renderers sharing a material differ";

    PropertyBlock copy;
    a.GetPropertyBlock(copy);
    EXPECT_EQ(copy.GetColor("_Color"), Color::Green());
    EXPECT_FLOAT_EQ(copy.GetFloat("_PosSlider", 1), 1) << "a missing name reads its fallback";
    EXPECT_FLOAT_EQ(copy.GetFloat("_Color", -1), -1) << "a value of another kind reads the fallback";
}

TEST_F(RendererTest, GraphicsListsOnlyEnabledRenderers) {
    auto& graphics = app.Get<Graphics>();
    EXPECT_EQ(graphics.Renderers().size(), 2u);
    a.SetEnabled(false);
    b.node().SetActive(false);
    EXPECT_TRUE(graphics.Renderers().empty());
    // Only the component of a was switched off, so enabling it is enough; b stays out of the list
    // while its node is inactive.
    a.SetEnabled(true);
    ASSERT_EQ(graphics.Renderers().size(), 1u);
    EXPECT_EQ(graphics.Renderers()[0], &a);
}

// Valid indices run from 0 to the count less one, so with two positions both 2 and -1 throw. In
// local space the node's offset is added: (0, 0, 5) with the node at (1, 0, 0) gives (1, 0, 5).
TEST(LineRendererTest, PositionsAreCheckedAndFollowTheNodeInLocalSpace) {
    App app;
    LineRenderer& line = Node::Create("Line").Add<LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(1, {0, 0, 5});
    EXPECT_THROW(line.SetPosition(2, {}), SceneError);
    EXPECT_THROW(line.GetPosition(-1), SceneError);
    line.node().SetPosition({1, 0, 0});
    EXPECT_EQ(line.WorldPositions()[1], Vec3(0, 0, 5)) << "world-space lines ignore their node";
    line.useWorldSpace = false;
    EXPECT_EQ(line.WorldPositions()[1], Vec3(1, 0, 5));
    line.SetPositions({{}, {}, {}});
    EXPECT_EQ(line.positionCount(), 3);
}

// An emitter stepped at 0.1 s: rate 10 and a burst of 3 on a one-second non-looping cycle.
struct ParticleTest : ::testing::Test {
    App app;
    ParticleEffect* fx = nullptr;
    void SetUp() override {
        Node& n = Node::Create("Fx");
        // The node stays inactive until the fields are set, so playOnAwake is already off when it
        // becomes active.
        n.SetActive(false);
        fx = &n.Add<ParticleEffect>();
        fx->playOnAwake = false;
        fx->loop = false;
        fx->duration = 1;
        fx->rate = 10;
        fx->burst = 3;
        fx->lifetime = 0.35f;
        fx->speed = 2;
        // With no spread the particles fly straight along +z, which lets the test below predict
        // their positions.
        fx->spreadAngle = 0;
        n.SetActive(true);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) app.Frame(0.1f);
    }
};

// Play emits the burst at once, before any frame runs. The steps after it add up to 1.1 s, just
// past the cycle's end, and four more outlast the 0.35 s lifetime of the last particle emitted.
TEST_F(ParticleTest, PlayEmitsTheBurstThenTheRateUntilTheCycleEnds) {
    Step(1);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_TRUE(fx->Particles().empty()) << "without playOnAwake nothing starts";

    fx->Play();
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(fx->Particles().size(), 3u);
    Step(1);
    // The burst has flown 0.1 s along +z at 2 units/s; one more came from the rate.
    EXPECT_NEAR(fx->Particles()[0].position.z, 0.2f, 1e-5f);
    EXPECT_EQ(fx->Particles().size(), 4u);
    Step(3);
    // Lifetimes of 0.35 s: the burst is gone; the rate keeps four alive (ages 0, 0.1, 0.2, 0.3).
    EXPECT_EQ(fx->Particles().size(), 4u);
    Step(7);
    EXPECT_FALSE(fx->isPlaying()) << "a non-looping cycle of 1 s ends";
    Step(4);
    EXPECT_FALSE(fx->IsAlive());
}

// A plain Stop ends emission but leaves the particles flying, so their number can only fall. Play
// starts the cycle again from time 0, and Stop(true, true) also removes the particles.
TEST_F(ParticleTest, StopEndsEmissionAndPlayRestartsIt) {
    fx->Play();
    Step(2);
    fx->Stop();
    EXPECT_FALSE(fx->isPlaying());
    size_t inFlight = fx->Particles().size();
    EXPECT_GT(inFlight, 0u) << "particles in flight live on";
    Step(1);
    EXPECT_LE(fx->Particles().size(), inFlight);
    fx->Play();
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_FLOAT_EQ(fx->time(), 0);
    fx->Stop(true, true);
    EXPECT_TRUE(fx->Particles().empty());
}

// Values set in code are not checked as data is; a step still costs no more than filling the effect.
TEST_F(ParticleTest, ExtremeValuesSetInCodeFillTheEffectAtMostAndNeverHang) {
    struct Case {
        const char* name;
        float duration, rate;
        int burst, maxParticles;
        // The count is what the effect holds at the end of the step, capped by maxParticles. A
        // rate of 20 over 0.1 s gives 2, while bursts of 3 reach the cap of 50 in the 17th cycle.
        size_t after;  // particles after one step of 0.1 s
    } cases[] = {
        {"a cycle of 1e-12 s bursts until full", 1e-12f, 0, 3, 50, 50},
        {"a cycle of 1e-12 s without a burst emits by its rate", 1e-12f, 20, 0, 50, 2},
        {"a rate of 1e30 fills the effect", 1, 1e30f, 0, 200, 200},
        {"an endless rate fills the effect", 1, std::numeric_limits<float>::infinity(), 0, 200, 200},
        {"a rate that is not a number emits nothing", 1, std::numeric_limits<float>::quiet_NaN(), 0, 200, 0},
        {"a negative rate emits nothing", 1, -50, 0, 200, 0},
        {"a burst beyond the maximum stops at it", 1, 0, 1000000, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left behind, which would otherwise count towards this one.
        fx->Stop(true, true);
        // Looping keeps the effect playing after the step, even where 0.1 s spans 1e11 cycles of
        // 1e-12 s. Running through those one by one would take far too long.
        fx->loop = true;
        fx->duration = c.duration;
        fx->rate = c.rate;
        fx->burst = c.burst;
        fx->maxParticles = c.maxParticles;
        fx->Play();
        Step(1);
        EXPECT_EQ(fx->Particles().size(), c.after);
        EXPECT_TRUE(fx->isPlaying());
        EXPECT_GE(fx->time(), 0);
        // The time has to stay within the cycle even when one step is far longer than the cycle
        // itself.
        EXPECT_LE(fx->time(), c.duration);
    }
}

TEST_F(ParticleTest, PlayReachesEffectsOnChildNodes) {
    Node& child = Node::Create("Sparks", &fx->node());
    auto& sparks = child.Add<ParticleEffect>();
    // Stopped first, so that playing afterwards can only come from the parent's Play.
    sparks.Stop();
    fx->Play();
    EXPECT_TRUE(sparks.isPlaying());
    fx->Stop();
    EXPECT_FALSE(sparks.isPlaying());
}

}  // namespace
