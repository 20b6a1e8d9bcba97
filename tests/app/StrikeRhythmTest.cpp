#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "actors/EnemyActor.h"
#include "app/HeadlessRun.h"
#include "ecs/World.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "records/Components.h"
#include "records/RuntimeData.h"
#include "records/SceneData.h"
#include "support/TempFolder.h"

namespace {

// The bot and the novice play every shipped level: no enemy commits to a strike while the clip of its
// last one still plays, slowed or stopped by the fighter's attacks as it may have been (a commit moves
// the deadly volume onto the fighter, and the old clip may still have it switched on).
TEST(StrikeRhythmTest, NoEnemyCommitsWhileItsLastStrikeStillPlays) {
    for (const bool novice : {false, true}) {
        SCOPED_TRACE(novice ? "novice" : "bot");
        fixture::TempFolder save(novice ? "rhythm-novice" : "rhythm-bot");
        app::HeadlessOptions options;
        options.save = save.Path();
        options.seed = 4;
        options.novice = novice;
        std::ostringstream out;
        app::HeadlessRun run(options, out);

        std::map<std::string, int> commits, early;
        std::set<const game::EnemyActor*> committed;  // those winding up in the last frame
        while (run.Step()) {
            auto* scene = engine::Registry::Get<game::SceneData>();
            auto* world = engine::Registry::Get<ecs::World>();
            if (!scene || !world) continue;
            for (const auto& ref : scene->Enemies) {
                const game::EnemyActor* enemy = ref.Get();
                if (!enemy) continue;
                const bool windingUp = world->Has<game::AttackEvent>(enemy->Entity);
                if (windingUp && !committed.contains(enemy)) {
                    const std::string level = enemy->node().GetScene()->Name();
                    ++commits[level];
                    const engine::Animator& animator = *enemy->Animator;
                    if (animator.GetCurrentStateName().starts_with("Hit") && animator.GetNormalizedTime() < 1)
                        ++early[level];
                }
                if (windingUp)
                    committed.insert(enemy);
                else
                    committed.erase(enemy);
            }
        }
        ASSERT_FALSE(commits.empty()) << out.str();
        for (const auto& [level, count] : commits)
            EXPECT_EQ(early[level], 0) << level << ": " << early[level] << " of " << count
                                       << " commits while the last strike still played";
    }
}

}  // namespace
