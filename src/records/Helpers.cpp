#include "records/Helpers.h"

#include "engine/core/App.h"

namespace game {

void Helpers::RestartLevel() {
    auto& scenes = engine::App::Current().Scenes();
    scenes.LoadScene(scenes.ActiveScene().BuildIndex());
}

}  // namespace game
