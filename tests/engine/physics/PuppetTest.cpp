#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "engine/puppet/Puppet.h"

namespace engine::testing {
namespace {

// A three-bone chain standing at (0, 2, 0): hips, spine and head, each bone 0.5 long along +y.
struct PuppetTest : PhysicsTest {
    Node* character = nullptr;
    Node* target[3] = {};
    Node* visual[3] = {};
    Puppet* puppet = nullptr;
    float angle = 0;  // mean angle between each body and its target over the last TrackError

    void SetUp() override {
        character = &Node::Create("enemy");
        character->SetLayer(8);
        Node& skeleton = Node::Create("Target", character);
        Node& drawn = Node::Create("Visual", character);
        const char* names[] = {"hips", "spine", "head"};
        for (int i = 0; i < 3; ++i) {
            target[i] = &Node::Create(names[i], i ? target[i - 1] : &skeleton);
            target[i]->SetLocalPosition(i ? Vec3(0, 0.5f, 0) : Vec3(0, 2, 0));
            visual[i] = &Node::Create(names[i], i ? visual[i - 1] : &drawn);
        }
        puppet = &character->Add<Puppet>();
        std::vector<PuppetBoneDef> bones;
        for (int i = 0; i < 3; ++i) {
            PuppetBoneDef def;
            def.name = names[i];
            def.target = target[i];
            def.visual = visual[i];
            def.parent = i - 1;
            def.box = i == 0;
            def.size = i == 0 ? Vec3(0.3f, 0.2f, 0.2f) : Vec3(0.08f, 0.45f, 0);
            def.center = i == 0 ? Vec3(0) : Vec3(0, 0.25f, 0);
            bones.push_back(def);
        }
        puppet->Build(bones);
    }
    /// The animation: the skeleton sways 0.5 m left and right, turns 0.5 rad and bends 0.3 rad, at 0.5 Hz.
    void Animate(int frame) {
        float s = std::sin(3.14159f * static_cast<float>(frame) * kDt);
        target[0]->SetLocalPosition({0.5f * s, 2, 0});
        target[0]->SetLocalRotation(glm::angleAxis(0.5f * s, kUp));
        target[1]->SetLocalRotation(glm::angleAxis(0.3f * s, kRight));
    }
    /// Mean distance between each body and its target pose over `frames` frames.
    float TrackError(int frames) {
        float total = 0;
        angle = 0;
        for (int f = 0; f < frames; ++f) {
            Animate(f);
            Step();
            for (int i = 0; i < 3; ++i) {
                Vec3 want = target[i]->TransformPoint(i ? Vec3(0, 0.25f, 0) : Vec3(0));
                total += glm::length(puppet->Body(static_cast<size_t>(i)).node().Position() - want);
                Quat d = puppet->Body(static_cast<size_t>(i)).node().Rotation() *
                         glm::inverse(target[i]->Rotation());
                angle += 2 * std::acos(std::min(1.0f, std::abs(d.w)));
            }
        }
        angle /= static_cast<float>(frames * 3);
        return total / static_cast<float>(frames * 3);
    }
};

TEST_F(PuppetTest, PinnedBodiesTrackTheMovingAnimationAndUnpinnedOnesFall) {
    struct Case {
        const char* name;
        float pinWeight;
        Puppet::State state;
        bool tracks;
    };
    const Case cases[] = {
        {"pinned", 1, Puppet::State::Alive, true},
        {"unpinned", 0, Puppet::State::Alive, false},
        {"dead", 1, Puppet::State::Dead, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases[0]) {
            Node::DestroyImmediate(*character);  // its bodies leave the world at once
            SetUp();
        }
        puppet->pinWeight = c.pinWeight;
        puppet->SetState(c.state);
        float error = TrackError(100);
        float hipsHeight = puppet->Body(0).node().Position().y;
        if (c.tracks) {
            EXPECT_LT(error, 0.03f);
            EXPECT_LT(angle, 0.03f);
            EXPECT_NEAR(hipsHeight, 2, 0.05f);
        } else {
            EXPECT_GT(error, 0.5f);
            EXPECT_LT(hipsHeight, 0);  // nothing below: two seconds of free fall
        }
    }
}

TEST_F(PuppetTest, LooselyPinnedBodyRecoilsFromAPushAndComesBack) {
    TrackError(20);
    puppet->pinWeight = 0.4f;
    Rigidbody& spine = puppet->Body(1);
    spine.AddForce({0, 0, 5}, ForceMode::Impulse);
    float before = spine.node().Position().z;
    Step(5);
    EXPECT_GT(spine.node().Position().z, before + 0.05f);
    Step(100);
    EXPECT_NEAR(spine.node().Position().z, before, 0.05f);
}

TEST_F(PuppetTest, MappingWeightBlendsTheDrawnSkeleton) {
    puppet->pinWeight = 0;  // let the bodies drift away from the animation
    Step(30);
    struct Case {
        float mapping;
        float share;  // how far the drawn hips are along the way from animated to simulated
    };
    for (Case c : {Case{0, 0}, Case{0.5f, 0.5f}, Case{1, 1}}) {
        puppet->mappingWeight = c.mapping;
        Step();
        Vec3 animated = target[0]->Position();
        Vec3 simulated = puppet->Body(0).node().Position();
        Vec3 drawn = visual[0]->Position();
        EXPECT_NEAR(glm::length(drawn - glm::mix(animated, simulated, c.share)), 0, 1e-4f) << c.mapping;
        if (c.mapping == 0) {
            EXPECT_EQ(visual[2]->Position(), target[2]->Position());
        }
    }
}

// Drawing bone by bone, a drawn bone that carries a later bone's target moves that target before it is
// read: the drawn skeleton still shows the animation as it stands once drawn, whichever way the tree was
// last rearranged.
TEST_F(PuppetTest, DrawnSkeletonShowsTargetsThatDrawnBonesCarry) {
    puppet->mappingWeight = 0;
    struct Case {
        const char* name;
        Node* parentOfSpine;  // the spine target's parent from this case on
    };
    const Case cases[] = {
        {"apart", target[0]},
        {"spine target carried by the drawn hips", visual[0]},
        {"apart again", target[0]},
        {"carried again", visual[0]},
    };
    int frame = 0;
    for (const Case& c : cases) {
        target[1]->SetParent(c.parentOfSpine);
        for (int f = 0; f < 5; ++f, ++frame) {
            Animate(frame);
            Step();
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(glm::length(visual[i]->Position() - target[i]->Position()), 0, 1e-4f)
                    << c.name << ", bone " << i << ", frame " << f;
        }
    }
}

// The drawn bones are written after they are all worked out, each from world to local under its parent
// as it stands then: the skeleton shows the animation however the drawn tree is arranged, with its
// parents moving, turning and scaling from frame to frame.
TEST_F(PuppetTest, DrawnBonesLandOnTheirPosesUnderMovingParents) {
    puppet->mappingWeight = 0;
    Node& drawn = *visual[0]->Parent();
    Node& holder = Node::Create("holder", visual[1]);
    struct Case {
        const char* name;
        Node* parents[3];
        int first;  // the first bone no later bone moves
    };
    const Case cases[] = {
        {"all under one parent", {&drawn, &drawn, &drawn}, 0},
        {"a chain, each under the bone before", {&drawn, visual[0], visual[1]}, 0},
        // the second bone is drawn as a root and carries the parent of the first and the third
        {"a drawn root between two bones under one parent", {&holder, nullptr, &holder}, 1},
    };
    int frame = 0;
    for (const Case& c : cases) {
        for (int i : {1, 0, 2}) visual[i]->SetParent(c.parents[i]);  // the middle bone first: no loops
        for (int f = 0; f < 5; ++f, ++frame) {
            const float s = static_cast<float>(frame);
            drawn.SetLocalPosition({0.1f * s, 0, -0.2f * s});
            drawn.SetLocalRotation(glm::angleAxis(0.3f * s, kUp));
            drawn.SetLocalScale(Vec3(1 + 0.1f * s));
            Animate(frame);
            Step();
            for (int i = c.first; i < 3; ++i) {
                EXPECT_NEAR(glm::length(visual[i]->Position() - target[i]->Position()), 0, 1e-4f)
                    << c.name << ", bone " << i << ", frame " << f;
                EXPECT_NEAR(std::abs(glm::dot(visual[i]->Rotation(), target[i]->Rotation())), 1, 1e-5f)
                    << c.name << ", bone " << i << ", frame " << f;
            }
        }
    }
}

// Each drawn bone gets, to the bit, the pose that setting its blended world pose would give it, at the
// weights the game uses and between.
TEST_F(PuppetTest, DrawnBonesGetTheirBlendedWorldPosesToTheBit) {
    Node& drawn = *visual[0]->Parent();
    for (int i : {1, 2}) visual[i]->SetParent(&drawn);
    drawn.SetLocalRotation(glm::angleAxis(0.7f, kRight));
    drawn.SetLocalScale(Vec3(1.5f));
    Node& twin = Node::Create("twin", &drawn);
    puppet->pinWeight = 0;  // the bodies fall away and turn from the animation
    Step(40);
    int frame = 40;
    for (float weight : {0.0f, 1.0f, 0.25f}) {
        puppet->mappingWeight = weight;
        for (int f = 0; f < 5; ++f, ++frame) {
            Animate(frame);
            Step();
            for (int i = 0; i < 3; ++i) {
                Node& body = puppet->Body(static_cast<size_t>(i)).node();
                Vec3 center = i ? Vec3(0, 0.25f, 0) : Vec3(0);
                Vec3 simulated = body.Position() - body.Rotation() * (center * target[i]->LossyScale());
                twin.SetPositionAndRotation(glm::mix(target[i]->Position(), simulated, weight),
                                            glm::slerp(target[i]->Rotation(), body.Rotation(), weight));
                EXPECT_EQ(visual[i]->LocalPosition(), twin.LocalPosition()) << weight << ", bone " << i;
                EXPECT_EQ(visual[i]->LocalRotation(), twin.LocalRotation()) << weight << ", bone " << i;
            }
        }
    }
}

// The drawn bone is the body less its offset from the bone, scaled as the bone is: the scale is read
// again whenever a scale or a parent changes anywhere.
TEST_F(PuppetTest, DrawnBodiesFollowTheBonesScale) {
    puppet->mappingWeight = 1;
    Node& skeleton = *target[0]->Parent();
    Node& grown = Node::Create("grown", character);
    grown.SetLocalScale(Vec3(0.25f));
    Step();  // drawn once at scale 1
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the skeleton scaled", [&] { skeleton.SetLocalScale(Vec3(2)); }},
        {"the skeleton moved under a scaled node", [&] { skeleton.SetParent(&grown, false); }},
        {"the scaled node scaled back", [&] { grown.SetLocalScale(Vec3(1)); }},
    };
    for (const Case& c : cases) {
        c.change();
        Step();
        for (int i = 1; i < 3; ++i) {
            Node& body = puppet->Body(static_cast<size_t>(i)).node();
            Vec3 bone = body.Position() - body.Rotation() * (Vec3(0, 0.25f, 0) * target[i]->LossyScale());
            EXPECT_NEAR(glm::length(visual[i]->Position() - bone), 0, 1e-4f) << c.name << ", bone " << i;
        }
    }
}

TEST_F(PuppetTest, BoneVolumesAreFoundByRaysAndJointsHoldTheChain) {
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 2.75f, -5}, {0, 0, 1}, 10, 1 << 8, hit));
    EXPECT_EQ(hit.collider, &puppet->BoneCollider(1));
    EXPECT_EQ(puppet->BoneOf(hit.collider->node()), 1);
    ASSERT_NE(hit.collider->node().Get<PuppetBody>(), nullptr);
    EXPECT_EQ(hit.collider->node().Get<PuppetBody>()->bone, 1);
    EXPECT_EQ(puppet->FindBone("head"), 2);
    EXPECT_THROW(puppet->Body(3), SceneError);

    // dead and pushed hard: the bones fly apart from the hips no further than the joints allow
    puppet->SetState(Puppet::State::Dead);
    puppet->Body(2).AddExplosionForce(20, {0.5f, 3.2f, 0}, 2, 0, ForceMode::Impulse);
    for (int f = 0; f < 40; ++f) {
        Step();
        Vec3 hipsTop = puppet->Body(0).node().TransformPoint({0, 0.5f, 0});
        Vec3 spineBottom = puppet->Body(1).node().TransformPoint({0, -0.25f, 0});
        EXPECT_LT(glm::length(hipsTop - spineBottom), 0.1f) << f;
    }
    EXPECT_LT(puppet->Body(2).node().Position().x, -0.1f);
}

TEST_F(PuppetTest, DisabledPuppetTakesItsBodiesOutAndBackAtTheTargets) {
    size_t bodies = physics.BodyCount();
    puppet->SetEnabled(false);
    EXPECT_EQ(physics.BodyCount(), bodies - 3);
    target[0]->SetLocalPosition({5, 2, 0});
    puppet->SetEnabled(true);
    EXPECT_EQ(physics.BodyCount(), bodies);
    EXPECT_NEAR(glm::length(puppet->Body(0).node().Position() - Vec3(5, 2, 0)), 0, 1e-5f);
}

}  // namespace
}  // namespace engine::testing
