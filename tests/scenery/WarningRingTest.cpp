#include <gtest/gtest.h>

#include "../support/LevelFixture.h"
#include "actors/EnemyActor.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "records/EnemyComponents.h"
#include "records/PlayerComponents.h"
#include "records/StaticData.h"
#include "scenery/WarningRing.h"

using namespace fixture;
using engine::Node;
using game::PointType;

namespace {

// The ring closes on the blow's real moment: the wind-up in game time, then the strike clip in the
// enemy's animation time, which the fighter's attack slows. Each commit opens it again, though the
// warning stays shown.
TEST(WarningRingTest, EachCommitOpensTheRingAndItClosesJustAsTheBlowLandsSlowedOrNot) {
    struct Case {
        const char* what;
        float animatorSpeed;
        float closesAt;  // seconds after the commit
    } cases[] = {
        {"at full speed", 1, 0.5f + 1.0f},
        {"slowed to a quarter through the strike", 0.25f, 0.5f + 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld level;
        level.settings->EnemyPreAttackWaitTime = 0.5f;
        level.settings->EnemyDelayForAttack = 100;  // the enemy commits only when the test says
        NeverChoosePoints(*level.settings);
        level.LoadLevel(LevelBuilder().Enemy({PointType::Head}));
        level.PlayToPlaying();
        game::EnemyActor& enemy = level.enemy(0);
        Node& warning = Node::Create("Warning", &enemy.node());
        engine::Canvas& canvas = Node::Create("Ring", &warning).Add<engine::Canvas>();
        canvas.worldSpace = true;
        canvas.pixelsPerUnit = 50;
        auto& ring = warning.Add<game::WarningRing>();
        ring.Ring = canvas;
        ring.BlowAt = 1;
        ring.StartScale = 3;

        for (int commits = 0; commits < 2; ++commits) {
            SCOPED_TRACE(commits == 0 ? "first commit" : "second commit");
            // a commit as the enemy's attack makes it: the strike waits out the wind-up, then launches
            level.world().AddOrGet<game::AttackEvent>(enemy.Entity);
            level.world().AddOrGet<game::Delay>(enemy.Entity).time = 0.5f;
            level.Frame();
            EXPECT_GT(ring.Scale(), 2.95f) << "open at the commit";
            enemy.Animator->speed = c.animatorSpeed;
            float since = 1.0f / 60;
            while (since < 0.25f - 1e-4f) {
                level.Frame();
                since += 1.0f / 60;
            }
            EXPECT_NEAR(ring.Scale(), 3 - 2 * 0.25f / 1.5f, 0.03f) << "the wind-up runs in game time";
            while (since < c.closesAt - 0.1f) {
                level.Frame();
                enemy.Animator->speed = c.animatorSpeed;
                since += 1.0f / 60;
            }
            EXPECT_GT(ring.Scale(), 1.01f) << "still open a moment before the blow";
            while (since < c.closesAt + 0.1f) {
                level.Frame();
                enemy.Animator->speed = c.animatorSpeed;
                since += 1.0f / 60;
            }
            EXPECT_FLOAT_EQ(ring.Scale(), 1);
            EXPECT_FLOAT_EQ(canvas.pixelsPerUnit, 50) << "closed at its authored size";
            enemy.Animator->speed = 1;
        }
    }
}

}  // namespace
