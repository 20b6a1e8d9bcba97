/*
 * Stores the input as a scene file, loads it in a fresh app and plays three frames.
 */
#include "FuzzTargets.h"
#include "Sandbox.h"
#include "engine/core/App.h"

namespace fuzz {

int Scene(const uint8_t* data, size_t size) {
    Sandbox::Get().Write("scenes/Fuzz.json", data, size);
    return InFreshApp([] {
        engine::App::Current().Scenes().LoadNow("Fuzz");
        PlayFrames(3);
    });
}

}  // namespace fuzz
