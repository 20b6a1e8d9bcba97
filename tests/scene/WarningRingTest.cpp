/*
 * Checks that a warning ring on an enemy shrinks to its authored size as the blow lands, even when
 * the enemy's animation is slowed. The test steps the level in small frames, tracks the time since
 * the warning appeared and compares the ring's scale along the way.
 */
#include <gtest/gtest.h>

#include "../support/LevelFixture.h"
#include "enemies/EnemyActor.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "records/StaticData.h"
#include "scene/WarningRing.h"

using namespace fixture;
using engine::Node;
using game::PointType;

namespace {

// The ring closes on the blow's real moment: the wind-up in game time, then the strike clip in the
// enemy's animation time, which the fighter's attack slows.
TEST(WarningRingTest, TheRingClosesJustAsTheBlowLandsSlowedOrNot) {
    struct Case {
        const char* what;
        float animatorSpeed;
        float closesAt;  // seconds after the warning shows
    } cases[] = {
        {"at full speed", 1, 0.5f + 1.0f},
        {"slowed to a quarter through the strike", 0.25f, 0.5f + 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld level;
        level.settings->EnemyPreAttackWaitTime = 0.5f;
        NeverChoosePoints(*level.settings);
        level.LoadLevel(LevelBuilder().Enemy({PointType::Head}));
        level.PlayToPlaying();
        game::EnemyActor& enemy = level.enemy(0);
        Node& warning = Node::Create("Warning", &enemy.node());
        // Switched off while it is put together, so that activating it later starts the warning
        // with its fields already set.
        warning.SetActive(false);
        engine::Canvas& canvas = Node::Create("Ring", &warning).Add<engine::Canvas>();
        canvas.worldSpace = true;
        canvas.pixelsPerUnit = 50;
        auto& ring = warning.Add<game::WarningRing>();
        ring.Ring = canvas;
        ring.BlowAt = 1;
        ring.StartScale = 3;

        warning.SetActive(true);
        enemy.Animator->speed = c.animatorSpeed;
        level.Frame(0.25f);
        // Both cases expect the same 3 - 2 * 0.25 / 1.5 = 2.67: the shrink is spread over 0.5 of
        // waiting plus 1 of clip time, and the slow animator only stretches the second part.
        EXPECT_NEAR(ring.Scale(), 3 - 2 * 0.25f / 1.5f, 1e-4f) << "the wind-up runs in game time";
        float shown = 0.25f;
        while (shown + 0.05f < c.closesAt - 0.1f) {
            level.Frame(0.05f);
            shown += 0.05f;
        }
        // The slowed ring is the tight case: 0.1 seconds before the blow leave 0.025 of clip time,
        // a scale of about 1 + 2 * 0.025 / 1.5 = 1.03.
        EXPECT_GT(ring.Scale(), 1.01f) << "still open a moment before the blow";
        while (shown < c.closesAt + 0.05f) {
            level.Frame(0.05f);
            shown += 0.05f;
        }
        EXPECT_FLOAT_EQ(ring.Scale(), 1);
        EXPECT_FLOAT_EQ(canvas.pixelsPerUnit, 50) << "closed at its authored size";

        warning.SetActive(false);  // the next warning opens wide again
        warning.SetActive(true);
        level.Frame(0.01f);
        EXPECT_GT(ring.Scale(), 2.9f);
    }
}

}  // namespace
