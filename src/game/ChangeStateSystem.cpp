/*
 * Turns each ChangeStateEvent into the stored game state, the matching screen and the side effects
 * of entering that state. Every request closes all screens first, so a case only has to open its
 * own. Events are deleted as they are handled, so a request acts once.
 */
#include "game/ChangeStateSystem.h"

#include <string>

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "records/Progress.h"
#include "screens/Screens.h"
#include "screens/UI.h"

namespace game {

void ChangeStateSystem::Run() {
    for (auto [entity, change] : *_filter) {
        // Effects of earlier requests stay: Win followed by Lose in one pass still raises the
        // progress, though the lose screen is the one left open.
        _runtimeData->GameState = change.NewGameState;
        _ui->CloseAll();
        switch (change.NewGameState) {
            case GameState::Before:
                _ui->MenuScreen->Show(true);
                // The stored level counts from zero: 0 is shown as "Level 1".
                _ui->MenuScreen->Level->text = engine::Format("Level {0}", _runtimeData->Level + 1);
                break;
            // No screen of its own: the closing above is all that happens.
            case GameState::PreStart:
                break;
            case GameState::Playing:
                _runtimeData->LevelStartedTime = engine::Time::RealtimeSinceStartup();
                break;
            case GameState::Win:
                Progress::RaiseAfterWin();  // stored at once
                _ui->WinScreen->Show(true);
                break;
            case GameState::Lose:
                _ui->LoseScreen->Show(true);
                break;
            default:
                // Dropped before it ends the run, so that it is reported once and not every frame.
                _world->Del<ChangeStateEvent>(entity);
                throw engine::SceneError("no game state " +
                                         std::to_string(static_cast<int>(change.NewGameState)));
        }
        _world->Del<ChangeStateEvent>(entity);
    }
}

}  // namespace game
