#include "player/InputSystem.h"

#include "actors/Player.h"
#include "engine/animation/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/ui/Joystick.h"
#include "records/GameStateHelper.h"
#include "screens/Screens.h"

namespace game {

void InputSystem::Run() {
    engine::Vec2 stick = _ui->Joystick->Direction();
    _runtimeData->JoysticDirection = {stick.x, stick.y, 0};
    if (!engine::Input::PointerPressed()) return;

    // A tap: in the intro it starts play; before the level it starts the intro, unless the fighter is
    // still flying to its start point.
    if (_runtimeData->GameState == GameState::PreStart) {
        GameStateHelper::ChangeState(*_world, GameState::Playing);
        _ui->GameScreen->AnimatorHand->node().SetActive(false);
    } else if (_runtimeData->GameState == GameState::Before) {
        if (!_world->Has<MoveToStartPointFlag>(_runtimeData->Player->Entity))
            _world->AddOrGet<StartGameEvent>(_world->NewEntity());
    }
    // In an open combo window the same tap strikes, with a standard camera shake.
    for (auto [entity, player, combo] : *_filter) {
        _world->AddOrGet<ComboAttackEvent>(entity);
        _world->AddOrGet<ShakeEvent>(_world->NewEntity());
    }
}

}  // namespace game
