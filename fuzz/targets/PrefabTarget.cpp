/*
 * Stores the input as a prefab file in the sandbox, brings up a one-node scene and instantiates
 * the prefab there, so that both its loading and its first three frames are exercised.
 */
#include "FuzzTargets.h"
#include "Sandbox.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/data/Prefabs.h"

namespace fuzz {

int Prefab(const uint8_t* data, size_t size) {
    Sandbox::Get().Write("prefabs/Fuzz.json", data, size);
    return InFreshApp([] {
        engine::App::Current().Scenes().Register("Stage",
                                                 [](engine::Scene&) { engine::Node::Create("Holder"); });
        engine::App::Current().Scenes().LoadNow("Stage");
        PlayFrames(1);
        engine::Prefabs::Instantiate("Fuzz");
        PlayFrames(3);
    });
}

}  // namespace fuzz
