#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class FieldBinder;
}

namespace game {

struct StaticData;

/// The boot scene's driver: starts the SDKs, publishes the settings, makes the UI object, waits one
/// frame and loads the level scene the stored progress selects.
class Boot : public engine::Behaviour {
  public:
    std::shared_ptr<game::StaticData> StaticData;

    void Awake() override;
    void Start() override;
    void InitCallback();

    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
