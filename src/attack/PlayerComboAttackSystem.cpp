/*
 * Plays one combo strike for a fighter that carries a ComboAttackEvent while its combo is open.
 * The strike gets a random attack animation, a larger strike effect and a shaken cover over the
 * point, and raises the count kept in ComboFlag, which the counter text shows. The event is
 * deleted last, so one event gives one strike.
 */
#include "attack/PlayerComboAttackSystem.h"

#include "actors/BodyParts.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/animation/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/tween/ShakePosition.h"
#include "engine/ui/Text.h"
#include "records/CameraComponents.h"
#include "screens/Screens.h"

namespace game {

void PlayerComboAttackSystem::Run() {
    for (auto [entity, ref, combo, tap] : *_filter) {
        Player& player = *ref.value;
        const int index = engine::Random::Range(0, player.PlayerAttackAnimationsCount);
        player.Animator->SetTrigger("Attack");
        player.Animator->SetFloat("AttackIndex", static_cast<float>(index));
        engine::Node& fx = *player.AttackFX;
        // The step adds to the current scale, so strikes build up until a later dash sets
        // AttackFXStartScale again.
        fx.SetLocalScale(fx.LocalScale() + engine::Vec3(_staticData->AttackFXScaleStep));

        engine::Node& cover = combo.point->LockView->node();
        engine::ShakePosition(cover, 0.06f, 0.03f, 10, 90, false, true);
        engine::ShakePosition(cover, 0.06f, 0.3f, 10, 90, false, true);

        // Raised before use: the first strike gives 1 and hides the counter, the second shows
        // "combo X2" at the UI's size plus 10.
        const int count = ++combo.comboCount;
        GameScreen& screen = *_ui->GameScreen;
        engine::Text& counter = *screen.ComboText;
        if (count >= 2) {  // the counter shows from the second combo attack on
            counter.text = engine::Format("combo X{0}", count);
            // Each combo's counter grows from the UI's own size; it is drawn on one line, no wider than
            // the screen.
            counter.fontSize = screen.ComboFontSize() + 10 * (count - 1);
            counter.fitOneLine = true;
            counter.node().SetActive(false);
            counter.node().SetActive(true);
        } else {
            counter.node().SetActive(false);
        }
        _world->AddOrGet<ShakeEvent>(_world->NewEntity());
        engine::Log::Line(engine::Format("Combo Attack {0}", count));
        _world->Del<ComboAttackEvent>(entity);
    }
}

}  // namespace game
