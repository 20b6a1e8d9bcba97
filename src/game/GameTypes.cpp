/*
 * Makes the game's types known by name, so that scenes and prefabs can refer to them. The engine's
 * types go in first, then the component records, then the game's behaviours one by one. A new
 * behaviour that data should name needs its line here.
 */
#include "game/GameTypes.h"

#include "actors/BodyParts.h"
#include "actors/EnemyActor.h"
#include "actors/LineRenderGrab.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "actors/Ragdoll.h"
#include "bridge/MonoEntity.h"
#include "enemies/EnemyAxe.h"
#include "enemies/Head.h"
#include "enemies/HitCollider.h"
#include "enemies/PuppetHit.h"
#include "enemies/RagdollController.h"
#include "enemies/Weapon.h"
#include "engine/core/BehaviourType.h"
#include "engine/types/EngineTypes.h"
#include "game/Boot.h"
#include "game/ComponentTypes.h"
#include "game/Game.h"
#include "player/VignetteSwitch.h"
#include "scenery/AnimationAction.h"
#include "scenery/AnimatorSettings.h"
#include "scenery/Build.h"
#include "scenery/Cullable.h"
#include "scenery/CullingManager.h"
#include "scenery/CurrentEnemyAnchor.h"
#include "scenery/FacingLog.h"
#include "scenery/FightCamera.h"
#include "scenery/Hints.h"
#include "scenery/LeftBehind.h"
#include "scenery/PointLabel.h"
#include "scenery/ShowTrigger.h"
#include "scenery/StartPoint.h"
#include "scenery/WarningRing.h"
#include "screens/PauseScreen.h"
#include "screens/Screens.h"
#include "screens/UI.h"

namespace game {

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    // Component records have their own registration, apart from the behaviours below, because
    // scene files list them as components and not as behaviours.
    RegisterComponentTypes();
    using engine::BehaviourTypes;
    // Boot and Game drive the boot scene and the level scenes; the fields that their data fills
    // are bound in their own Fields functions.
    BehaviourTypes::Register<Boot>("Boot");
    BehaviourTypes::Register<Game>("Game");
    // GameInitialization::InitializeUi looks for this behaviour on the root of the UI prefab and
    // throws when it is not there.
    BehaviourTypes::Register<UI>("UI");
    // ChangeStateSystem opens this screen for the Before state, and the win and lose screens for
    // theirs.
    BehaviourTypes::Register<MenuScreen>("MenuScreen");
    BehaviourTypes::Register<GameScreen>("GameScreen");
    BehaviourTypes::Register<HitScreen>("HitScreen");
    BehaviourTypes::Register<WinScreen>("WinScreen");
    BehaviourTypes::Register<LoseScreen>("LoseScreen");
    BehaviourTypes::Register<DebugScreen>("DebugScreen");
    // While its GamePaused holds, Game::Update skips the whole system pipeline.
    BehaviourTypes::Register<PauseScreen>("PauseScreen");
    BehaviourTypes::Register<Player>("Player");
    BehaviourTypes::Register<Ragdoll>("Ragdoll");
    // Game::FindEnemies collects these into SceneData.Enemies, and a level whose list is empty
    // does not start.
    BehaviourTypes::Register<EnemyActor>("EnemyActor");
    BehaviourTypes::Register<Point>("Point");
    BehaviourTypes::Register<CutPart>("CutPart");
    BehaviourTypes::Register<DistortionObject>("DistortionObject");
    BehaviourTypes::Register<FracturedObject>("FracturedObject");
    BehaviourTypes::Register<LockRigidbody>("LockRigidbody");
    BehaviourTypes::Register<AnimationAction>("AnimationAction");
    BehaviourTypes::Register<AnimatorSettings>("AnimatorSettings");
    BehaviourTypes::Register<VignetteSwitch>("VignetteSwitch");
    BehaviourTypes::Register<LineRenderGrab>("LineRenderGrab");
    BehaviourTypes::Register<HitCollider>("HitCollider");
    BehaviourTypes::Register<EnemyAxe>("EnemyAxe");
    BehaviourTypes::Register<Weapon>("Weapon");
    BehaviourTypes::Register<RagdollController>("RagdollController");
    BehaviourTypes::Register<Head>("Head");
    BehaviourTypes::Register<PuppetHit>("PuppetHit");
    BehaviourTypes::Register<MonoEntity>("MonoEntity");
    BehaviourTypes::Register<CullingManager>("CullingManager");
    BehaviourTypes::Register<Cullable>("Cullable");
    BehaviourTypes::Register<CurrentEnemyAnchor>("CurrentEnemyAnchor");
    BehaviourTypes::Register<ShowTrigger>("ShowTrigger");
    BehaviourTypes::Register<Hints>("Hints");
    BehaviourTypes::Register<LeftBehind>("LeftBehind");
    BehaviourTypes::Register<FightCamera>("FightCamera");
    BehaviourTypes::Register<PointLabel>("PointLabel");
    BehaviourTypes::Register<WarningRing>("WarningRing");
    // The one entry here whose name differs from its class: data must say "DotTargetTest", and
    // changing the string to match the class would break files that use it.
    BehaviourTypes::Register<FacingLog>("DotTargetTest");
    BehaviourTypes::Register<StartPoint>("StartPoint");
    BehaviourTypes::Register<Build>("Build");
}

}  // namespace game
