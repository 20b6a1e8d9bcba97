#include "game/Game.h"

#include "attack/DelaySystem.h"
#include "attack/LineRenderGrabSystem.h"
#include "attack/PlayerAimRenderSystem.h"
#include "attack/PlayerAttackSystem.h"
#include "attack/PlayerComboAttackSystem.h"
#include "attack/PlayerFindTargetAttackPointSystem.h"
#include "attack/PlayerMoveToPreAttackPointSystem.h"
#include "attack/PlayerMoveToTargetAttackSystem.h"
#include "attack/PlayerPreAttackSystem.h"
#include "attack/PlayerSetPointSystem.h"
#include "attack/PlayerWaitSystem.h"
#include "enemies/EnemyAttackSystem.h"
#include "enemies/EnemyDeadSystem.h"
#include "enemies/EnemyRenderPointSystem.h"
#include "enemies/HitEnemySystem.h"
#include "enemies/NextEnemySystem.h"
#include "enemies/PointsColorSystem.h"
#include "enemies/UpdateCurrentEnemySystem.h"
#include "game/ChangeStateSystem.h"
#include "game/InitializeSystem.h"
#include "game/LoseSystem.h"
#include "game/PlayerDeadSystem.h"
#include "game/PlayerTriggerSystem.h"
#include "game/StartGameSystem.h"
#include "game/WinSystem.h"
#include "player/InputSystem.h"
#include "player/PlayerAddPolarSystem.h"
#include "player/PlayerAnimatorSystem.h"
#include "player/PlayerDirectionSystem.h"
#include "player/PlayerFlySinSystem.h"
#include "player/PlayerMoveToStartPointSystem.h"
#include "player/PlayerPositionSystem.h"
#include "player/PlayerReloadSystem.h"
#include "player/PlayerRotateToPointSystem.h"
#include "player/PlayerStartSystem.h"
#include "player/PolarInputSystem.h"
#include "player/RotateAroundSystem.h"
#include "player/ShakeSystem.h"
#include "player/VignetteSystem.h"
#include "records/Components.h"

namespace game {

// The frame's systems in their order, apart from the rest of the level driver: the one place that
// builds every system.
void Game::AddPipeline() {
    // The fixed order of the frame; every hand-over between systems depends on it.
    _systems->Add<InitializeSystem>()
        .Add<StartGameSystem>()                    // 2
        .Add<LoseSystem>()                         // 3
        .Add<WinSystem>()                          // 4
        .Add<ChangeStateSystem>()                  // 5
        .Add<NextEnemySystem>()                    // 6
        .Add<InputSystem>()                        // 7
        .Add<PolarInputSystem>()                   // 8
        .Add<PlayerDeadSystem>()                   // 9
        .Add<PlayerPositionSystem>()               // 10
        .Add<PlayerSetPointSystem>()               // 11
        .Add<PlayerReloadSystem>()                 // 12
        .Add<PlayerStartSystem>()                  // 13
        .Add<PlayerTriggerSystem>()                // 14
        .Add<PlayerFindTargetAttackPointSystem>()  // 15
        .Add<PlayerPreAttackSystem>()              // 16
        .Add<PlayerMoveToStartPointSystem>()       // 17
        .Add<PlayerAddPolarSystem>()               // 18
        .Add<PlayerMoveToTargetAttackSystem>()     // 19
        .Add<PlayerAttackSystem>()                 // 20
        .Add<PlayerMoveToPreAttackPointSystem>()   // 21
        .Add<PlayerWaitSystem>()                   // 22
        .Add<PlayerFlySinSystem>()                 // 23
        .Add<PlayerRotateToPointSystem>()          // 24
        .Add<PlayerComboAttackSystem>()            // 25
        .Add<PlayerAnimatorSystem>()               // 26
        .Add<PlayerDirectionSystem>()              // 27
        .Add<VignetteSystem>()                     // 28
        .Add<PointsColorSystem>()                  // 29
        .DelHere<SetPointEvent>()                  // between 29 and 30: one pass through step 29
        .Add<EnemyRenderPointSystem>()             // 30
        .Add<EnemyDeadSystem>()                    // 31
        .Add<EnemyAttackSystem>()                  // 32
        .Add<HitEnemySystem>()                     // 33
        .Add<ShakeSystem>()                        // 34
        .Add<DelaySystem>()                        // 35
        .Add<RotateAroundSystem>()                 // 36
        .Add<PlayerAimRenderSystem>()              // 37
        .Add<LineRenderGrabSystem>()               // 38
        .Add<UpdateCurrentEnemySystem>();          // 39
}

}  // namespace game
