/*
 * Picks the camera and environment in use from the lists of enabled objects, and advances the
 * particle effects in the Late phase.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Node.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"

namespace engine {

Camera* Graphics::MainCamera() const {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->node().Tag() == "MainCamera") return c;
        // Kept as the fallback while the search for a tagged camera goes on, so a tagged one wins
        // even if enabled later.
        if (!first) first = c;
    }
    return first;
}

Environment* Graphics::CurrentEnvironment() const {
    for (Environment* e : List<Environment>().Live())
        if (e->IsActiveAndEnabled()) return e;
    return nullptr;
}

void Graphics::Late(float dt) {
    // Particles() returns a copy of the list, so an effect that joins during the loop is not
    // simulated until the next Late.
    for (ParticleEffect* p : Particles()) p->Simulate(dt);
}

}  // namespace engine
