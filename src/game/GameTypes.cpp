#include "game/GameTypes.h"

#include "attack/LineRenderGrab.h"
#include "bridge/MonoEntity.h"
#include "enemies/BodyParts.h"
#include "enemies/EnemyActor.h"
#include "enemies/EnemyAxe.h"
#include "enemies/Head.h"
#include "enemies/HitCollider.h"
#include "enemies/Point.h"
#include "enemies/PuppetHit.h"
#include "enemies/RagdollController.h"
#include "enemies/Weapon.h"
#include "engine/core/BehaviourType.h"
#include "engine/types/EngineTypes.h"
#include "game/Boot.h"
#include "game/ComponentTypes.h"
#include "game/Game.h"
#include "player/Player.h"
#include "player/Ragdoll.h"
#include "player/VignetteSwitch.h"
#include "scene/AnimationAction.h"
#include "scene/AnimatorSettings.h"
#include "scene/Build.h"
#include "scene/Cullable.h"
#include "scene/CullingManager.h"
#include "scene/CurrentEnemyAnchor.h"
#include "scene/DotTargetTest.h"
#include "scene/FightCamera.h"
#include "scene/Hints.h"
#include "scene/LeftBehind.h"
#include "scene/PointLabel.h"
#include "scene/ShowTrigger.h"
#include "scene/StartPoint.h"
#include "scene/WarningRing.h"
#include "screens/PauseScreen.h"
#include "screens/Screens.h"
#include "screens/UI.h"

namespace game {

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    RegisterComponentTypes();
    using engine::BehaviourTypes;
    BehaviourTypes::Register<Boot>("Boot");
    BehaviourTypes::Register<Game>("Game");
    BehaviourTypes::Register<UI>("UI");
    BehaviourTypes::Register<MenuScreen>("MenuScreen");
    BehaviourTypes::Register<GameScreen>("GameScreen");
    BehaviourTypes::Register<HitScreen>("HitScreen");
    BehaviourTypes::Register<WinScreen>("WinScreen");
    BehaviourTypes::Register<LoseScreen>("LoseScreen");
    BehaviourTypes::Register<DebugScreen>("DebugScreen");
    BehaviourTypes::Register<PauseScreen>("PauseScreen");
    BehaviourTypes::Register<Player>("Player");
    BehaviourTypes::Register<Ragdoll>("Ragdoll");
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
    BehaviourTypes::Register<DotTargetTest>("DotTargetTest");
    BehaviourTypes::Register<StartPoint>("StartPoint");
    BehaviourTypes::Register<Build>("Build");
}

}  // namespace game
