#pragma once

#include <memory>

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Behaviour.h"
#include "records/RuntimeData.h"
#include "records/SceneData.h"

namespace engine {
class FieldBinder;
}

namespace game {

struct StaticData;

/// The level scene's driver: builds the level's world, its shared records and the pipeline when the
/// scene loads, runs the pipeline once a frame and tears it all down when the scene goes.
class Game : public engine::Behaviour {
  public:
    game::SceneData SceneData;
    std::unique_ptr<game::RuntimeData> RuntimeData;
    std::shared_ptr<game::StaticData> StaticData;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void InitCallback();
    /// Authoring action: `SceneData.Enemies` becomes every enemy of the open scene, in scene order.
    void FindEnemies();

    ecs::World* World() const { return _world.get(); }
    ecs::Systems* Systems() const { return _systems.get(); }

    static void Fields(engine::FieldBinder& b);

  private:
    void AddPipeline();
    std::unique_ptr<ecs::World> _world;
    std::unique_ptr<ecs::Systems> _systems;
};

}  // namespace game
