/*
 * Counts the fighter's reload down, fills its gauge to match, and removes the component once the
 * time is up.
 */
#include "player/PlayerReloadSystem.h"

#include "actors/Player.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace game {

void PlayerReloadSystem::Run() {
    for (auto [entity, player, reload] : *_filter) {
        engine::Image& gauge = *player.value->ReloadImage;
        if (reload.delayForAttack > 0) {
            // A reload begun with a shorter time never matches, so it counts down without
            // switching the gauge on.
            if (reload.delayForAttack == _staticData->ReloadTime)  // first frame of a hand-over reload
                gauge.node().SetActive(true);
            reload.delayForAttack -= engine::Time::DeltaTime();
            // With a ReloadTime of 2 and 0.5 left, the fill is 0.75.
            gauge.fillAmount = 1 - reload.delayForAttack / _staticData->ReloadTime;
        } else {
            gauge.node().SetActive(false);
            _world->Del<ReloadTime>(entity);
        }
    }
}

}  // namespace game
