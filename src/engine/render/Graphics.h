#pragma once

#include <vector>

#include "engine/core/App.h"
#include "engine/core/ModuleMembers.h"

namespace engine {

class Renderer;
class Camera;
class ParticleEffect;

/// What there is to draw: the enabled renderers, cameras and particle effects in the order they were
/// enabled, kept for the backend, which is handed this module. In the Late phase it advances every
/// particle effect. The objects join and leave it themselves as they are enabled and disabled.
class Graphics : public Module, public Members<Renderer, Camera, ParticleEffect> {
  public:
    void Late(float dt) override;

    /// The live entries, in enable order. The pointers are valid until an object is disabled.
    std::vector<Renderer*> Renderers() const { return List<Renderer>().Live(); }
    std::vector<Camera*> Cameras() const { return List<Camera>().Live(); }
    std::vector<ParticleEffect*> Particles() const { return List<ParticleEffect>().Live(); }
    /// The first active, enabled camera tagged "MainCamera", else the first active, enabled one; null
    /// when there is none.
    Camera* MainCamera() const;
};

}  // namespace engine
