#include "scenery/Hints.h"

#include <algorithm>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "ecs/World.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/data/FieldBinder.h"
#include "engine/ui/Text.h"
#include "records/PlayerComponents.h"
#include "records/RuntimeData.h"

namespace game {

namespace {

void Show(engine::Ref<engine::Text>& text, bool state) {
    if (text) text->node().SetActive(state);
}

}  // namespace

void Hints::LateUpdate() {
    const RuntimeData* runtime = engine::Registry::Get<RuntimeData>();
    const GameState state = runtime ? runtime->GameState : GameState::None;
    if (state == GameState::Before || state == GameState::None) lessonOver_ = false;
    // Only the first level teaches, and its lesson once over stays over: no walk of the enemy after.
    if (state == GameState::Playing && runtime && runtime->Level == 0 && !lessonOver_ && Struck(*runtime))
        lessonOver_ = true;

    Show(Intro, state == GameState::PreStart);
    Show(Lesson, state == GameState::Playing && runtime && runtime->Level == 0 && !lessonOver_);
    if (Level) Level->SetActive(state != GameState::Before);
    if (WinTitle && runtime && state == GameState::Win)
        WinTitle->text = engine::Format("Level {0} cleared", runtime->Level + 1);
    if (runtime) FadeCombo(*runtime);
}

// A strike has landed once the fight has moved past the first enemy or one of its points is hurt,
// a dead one among them (it has left the enemy's list of points, not its body).
bool Hints::Struck(const RuntimeData& runtime) {
    if (runtime.IndexEnemy > 0) return true;
    EnemyActor* enemy = runtime.CurrentEnemy.Get();
    if (!enemy) return false;
    if (pointsOf_.Get() != enemy) {
        pointsOf_ = enemy;
        points_.clear();
        for (Point* point : enemy->node().GetAllInChildren<Point>(true)) points_.emplace_back(point);
    }
    return std::any_of(points_.begin(), points_.end(), [enemy](const engine::Ref<Point>& ref) {
        const Point* p = ref.Get();
        return p && !p->IsDestroyRequested() && p->node().IsChildOf(enemy->node()) &&
               p->Health < p->MaxHealth;
    });
}

void Hints::FadeCombo(const RuntimeData& runtime) {
    if (!Combo) return;
    const ecs::World* world = engine::Registry::Get<ecs::World>();
    const Player* player = runtime.Player.Get();
    const bool inCombo = world && player && world->Has<ComboFlag>(player->Entity);
    sinceCombo_ = inCombo ? 0 : sinceCombo_ + engine::Time::DeltaTime();
    const float shown = 1 - std::clamp((sinceCombo_ - ComboHold) / std::max(ComboFade, 1e-3f), 0.0f, 1.0f);
    Combo->color.a = shown;
    if (shown <= 0 && Combo->node().ActiveSelf()) Combo->node().SetActive(false);
}

void Hints::Fields(engine::FieldBinder& b) {
    b.Field("Intro", &Hints::Intro);
    b.Field("Lesson", &Hints::Lesson);
    b.Field("Level", &Hints::Level);
    b.Field("WinTitle", &Hints::WinTitle);
    b.Field("Combo", &Hints::Combo);
    b.Field("ComboHold", &Hints::ComboHold);
    b.Field("ComboFade", &Hints::ComboFade);
}

}  // namespace game
