#include "game/GameTypes.h"

#include "enemies/BodyParts.h"
#include "enemies/EnemyActor.h"
#include "enemies/Point.h"
#include "engine/core/BehaviourType.h"
#include "engine/types/EngineTypes.h"
#include "game/Boot.h"
#include "game/Game.h"
#include "player/Player.h"
#include "player/Ragdoll.h"
#include "scene/AnimationAction.h"
#include "scene/AnimatorSettings.h"
#include "screens/Screens.h"
#include "screens/UI.h"

namespace game {

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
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
}

}  // namespace game
