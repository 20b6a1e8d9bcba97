#include "player/InputSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/ui/Joystick.h"
#include "player/Player.h"
#include "records/GameStateHelper.h"
#include "screens/Screens.h"

namespace game {

void InputSystem::Run() {
    engine::Vec2 stick = _ui->Joystick->Direction();
    _runtimeData->JoysticDirection = {stick.x, stick.y, 0};

    const bool tapped = engine::Input::PointerPressed();
    if (tapped) {
        if (_runtimeData->GameState == GameState::PreStart) {
            GameStateHelper::ChangeState(*_world, GameState::Playing);
            _ui->GameScreen->AnimatorHand->node().SetActive(false);
        } else if (_runtimeData->GameState == GameState::Before) {
            // no new start while the fighter is still flying to its start point
            if (!_world->Has<MoveToStartPointFlag>(_runtimeData->Player->Entity))
                _world->Get<StartGameEvent>(_world->NewEntity());
        }
    }

    for (auto [entity, player, combo] : *_filter) {
        if (!tapped) continue;
        _world->Get<ComboAttackEvent>(entity);
        _world->Get<ShakeEvent>(_world->NewEntity());
    }
}

}  // namespace game
