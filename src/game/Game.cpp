#include "game/Game.h"

#include "actors/EnemyActor.h"
#include "bridge/MonoConverter.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/data/Json.h"
#include "game/GameInitialization.h"
#include "game/LevelChecks.h"
#include "records/Components.h"
#include "records/StaticData.h"
#include "records/StaticDataField.h"
#include "screens/PauseScreen.h"
#include "screens/UI.h"

namespace game {

void Game::Awake() {
    // 1. the social SDK, as at boot
    engine::Ref<Game> self(this);
    GameInitialization::StartSocialSdk(
        [self] {
            if (self) self->InitCallback();
        },
        "Hide from game: x");
    if (SceneData.Enemies.empty()) {
        // Nothing of an earlier level may stay published for this scene's objects to find.
        engine::Registry::Set<game::SceneData>(nullptr);
        engine::Registry::Set<game::RuntimeData>(nullptr);
        engine::Registry::Set<ecs::World>(nullptr);
        engine::Log::Line("scene '" + node().GetScene()->Name() +
                          "': the level has no enemies (SceneData.Enemies " +
                          "is empty); the level does not start");
        return;
    }
    // A level whose data would fail during play does not start: the load stops with the first fault.
    if (std::vector<std::string> faults = CheckLevel(*this, StaticData.get()); !faults.empty())
        throw engine::DataError(faults.front());

    // 2. the world and its system list
    _world = std::make_unique<ecs::World>();
    _systems = std::make_unique<ecs::Systems>(*_world);
    _systems->SetFaultHandler([](const engine::SceneError& fault) { engine::Log::Line(fault.what()); });

    // 3. the scene objects marked up for conversion make their entities in this world when they start
    MonoConverter::Init(*_world);

    // 4–5. a fresh runtime record, and everything published
    RuntimeData = std::make_unique<game::RuntimeData>();
    engine::Registry::Set<game::SceneData>(&SceneData);
    engine::Registry::Set<game::RuntimeData>(RuntimeData.get());
    engine::Registry::Set<game::StaticData>(StaticData);
    engine::Registry::Set<ecs::World>(_world.get());

    // 6. SDKs again if need be, and the surviving UI object (made here when the level opened directly)
    GameInitialization::FullInit();

    // 7–9. the pipeline, its shared objects, injection and the init step
    AddPipeline();
    _systems->Inject(&SceneData)
        .Inject(RuntimeData.get())
        .Inject(StaticData.get())
        .Inject(engine::Registry::Get<UI>());
    try {
        _systems->Init();
    } catch (const engine::SceneError& fault) {
        // A scene fault in the set-up is reported like one in a frame; the frames go on.
        engine::Log::Line(fault.what());
    }
}

void Game::Update() {
    // While paused the systems do not run at all: a tap on the overlay is not the fighter's.
    if (PauseScreen::GamePaused()) return;
    if (_systems) _systems->Run();
}

void Game::OnDestroy() {
    if (_systems) {
        _systems->Destroy();
        _systems.reset();
    }
    // The world and the runtime record go with the level; handles into the world read as not alive.
    engine::Registry::Remove<game::SceneData>(&SceneData);
    engine::Registry::Remove<game::RuntimeData>(RuntimeData.get());
    engine::Registry::Remove<ecs::World>(_world.get());
    if (_world) _world->Destroy();
    _world.reset();
    RuntimeData.reset();
}

void Game::InitCallback() {
    GameInitialization::OnSocialSdkInitialised();
}

void Game::FindEnemies() {
    std::vector<engine::Ref<EnemyActor>> found;
    for (EnemyActor* enemy : node().GetScene()->FindAll<EnemyActor>()) found.emplace_back(enemy);
    SceneData.Enemies = std::move(found);
}

void Game::Fields(engine::FieldBinder& b) {
    b.Field("SceneData", &Game::SceneData);
    b.Field("StaticData", &Game::StaticData);
    // A level without enemies never starts: nothing to strike, nothing to win.
    b.Check<Game>("SceneData/Enemies", [](const Game& game) -> std::string {
        return game.SceneData.Enemies.empty() ? "expected at least one enemy, got none" : "";
    });
}

}  // namespace game
