#include "AnimationFixture.h"

namespace engine::animtest {
namespace {

/// A clip holding each of `heights` (path, y) still.
std::shared_ptr<AnimationClip> StillClip(std::vector<std::pair<std::string, float>> heights) {
    auto clip = std::make_shared<AnimationClip>();
    for (const auto& [path, y] : heights) clip->tracks.push_back({path, {{0, Vec3(0, y, 0)}}, {}, {}, {}});
    return clip;
}

// An animator finds a clip's entries in its pose, and the pose's nodes, where it found them the frame
// before, until the pose gains a path or a node goes: then each is found again.
TEST_F(AnimationTest, AnimatorFindsEntriesAndNodesAgainWhenThePoseOrTheRigChanges) {
    Node* hand = &Node::Create("Hand", &arm);
    Node* leg = &Node::Create("Leg", &rig);
    auto controller = std::make_shared<AnimatorController>();
    AnimatorLayer& layer = controller->AddLayer("Base");
    layer.AddState("Two", StillClip({{"Arm", 1}, {"Leg", 2}}));
    layer.AddState("Three", StillClip({{"Arm", 3}, {"Arm/Hand", 4}, {"Leg", 5}}));
    animator.SetController(controller);
    struct Step {
        const char* name;
        const char* state;
        bool newLeg;  // the leg made again under the same name first
        float arm, hand, leg;
    };
    const Step steps[] = {
        {"two paths", "Two", false, 1, 0, 2},
        {"again, as found", "Two", false, 1, 0, 2},
        {"a path between them joins the pose", "Three", false, 3, 4, 5},
        {"the first clip again, its entries moved", "Two", false, 1, 4, 2},
        {"the leg made again", "Two", true, 1, 4, 2},
        {"the leg made again under the other clip", "Three", true, 3, 4, 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.newLeg) {
            Node::DestroyImmediate(*leg);
            leg = &Node::Create("Leg", &rig);
        }
        animator.Play(s.state);
        Run(1, 0.02f);
        EXPECT_EQ(arm.LocalPosition().y, s.arm);
        EXPECT_EQ(hand->LocalPosition().y, s.hand);
        EXPECT_EQ(leg->LocalPosition().y, s.leg);
    }
}

// Slots kept for a clip are found again once the pose holds another path: an entry made moves those after it.
TEST(PoseSlots, AreFoundAgainWhenThePoseGainsAPath) {
    auto clip = StillClip({{"Arm", 1}, {"Leg", 2}});
    Pose pose;
    PoseSlots slots;
    clip->Sample(0, pose, slots);
    pose["Arm/Hand"];  // between the two
    Unset(pose);
    clip->Sample(0, pose, slots);
    EXPECT_EQ(pose["Arm"].position, Vec3(0, 1, 0));
    EXPECT_FALSE(pose["Arm/Hand"].position);
    EXPECT_EQ(pose["Leg"].position, Vec3(0, 2, 0));
}

}  // namespace
}  // namespace engine::animtest
