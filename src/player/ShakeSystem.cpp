#include "player/ShakeSystem.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"

namespace game {

void ShakeSystem::Run() {
    for (auto [entity, request] : *_eventFilter) {
        ShakeFlag& shake =
            _world->AddOrGet<ShakeFlag>(entity);  // a standard shake: the request's fields are not read
        shake.time = _staticData->ShakeDelay;
        shake.trauma = _staticData->Stress;
        _world->Del<ShakeEvent>(entity);
    }
    // No decay: full strength for the whole time, then a dead stop. The shake visited last decides.
    for (auto [entity, shake] : *_filter) {
        engine::NoiseStage& noise = _sceneData->BeginVirtualCamera->noise;
        noise.AmplitudeGain = shake.trauma;
        if (shake.time > 0) {
            shake.time -= engine::Time::DeltaTime();
        } else {
            noise.AmplitudeGain = 0;
            _world->Del<ShakeFlag>(entity);
        }
    }
}

}  // namespace game
