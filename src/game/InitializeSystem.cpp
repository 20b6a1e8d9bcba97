/*
 * Puts a level into its opening state: it fills the shared runtime record from the scene and the
 * saved progress, stands the player at the first enemy's start point and sets the UI to match.
 * Later lines read back the runtime fields set by earlier ones, so the order matters.
 */
#include "game/InitializeSystem.h"

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "records/GameStateHelper.h"
#include "records/Progress.h"
#include "screens/Screens.h"
#include "screens/UI.h"

namespace game {

void InitializeSystem::Init() {
    GameStateHelper::ChangeState(*_world, GameState::Before);  // applied in the first frame
    _runtimeData->Level = Progress::PlayedLevel();
    _runtimeData->Player = _sceneData->Player;
    _runtimeData->Player->Init(*_world);
    _runtimeData->CurrentEnemy = engine::At(_sceneData->Enemies, 0);
    _runtimeData->IndexEnemy = 0;
    // Needs the first enemy and its start point to be set, as both are dereferenced here.
    _runtimeData->Player->node().SetPosition(_runtimeData->CurrentEnemy->StartPoint->Position());
    _sceneData->BeginVirtualCamera->noise.AmplitudeGain = 0;

    _ui->CloseAll();
    GameScreen& screen = *_ui->GameScreen;
    // Levels count from 0 and the label from 1: level 0 reads "Level 1".
    screen.Level->text = engine::Format("Level {0}", _runtimeData->Level + 1);
    screen.Show(true);
    if (screen.AnimatorHand->node().ActiveSelf()) screen.AnimatorHand->SetTrigger("Move");
    if (_sceneData->Enemies.size() < 2) {
        screen.EnemyHealthSlider->node().SetActive(false);
    } else if (EnemyActor* first = _sceneData->Enemies[0].Get()) {
        // The bar counts points, so a first enemy with 5 points gives a full bar of 5 out of 5.
        float points = static_cast<float>(first->Points.size());
        screen.EnemyHealthSlider->maxValue = points;
        screen.EnemyHealthSlider->SetValue(points);
    }
    _ui->CanvasGroup->alpha = _staticData->RecordingMode ? 0.0f : 1.0f;
}

}  // namespace game
