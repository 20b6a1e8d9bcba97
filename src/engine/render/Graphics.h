#pragma once

#include <vector>

#include "engine/core/App.h"
#include "engine/core/ModuleMembers.h"

namespace engine {

class Renderer;
class Camera;
class ParticleEffect;
class Environment;
class BlobShadow;

/// What there is to draw: the enabled renderers, cameras, particle effects, environments and blob
/// shadows in the order they were enabled, kept for the backend, which is handed this module. In the Late
/// phase it advances every particle effect. The objects join and leave it themselves as they are enabled and
/// disabled.
class Graphics : public Module, public Members<Renderer, Camera, ParticleEffect, Environment, BlobShadow> {
  public:
    void Late(float dt) override;

    /// The live entries, in enable order. The pointers are valid until an object is disabled.
    std::vector<Renderer*> Renderers() const { return List<Renderer>().Live(); }
    /// The live renderers into `out`, reusing its memory.
    void Renderers(std::vector<Renderer*>& out) const { List<Renderer>().Live(out); }
    std::vector<Camera*> Cameras() const { return List<Camera>().Live(); }
    std::vector<ParticleEffect*> Particles() const { return List<ParticleEffect>().Live(); }
    std::vector<BlobShadow*> Shadows() const { return List<BlobShadow>().Live(); }
    /// The first enabled environment on an active node, or null.
    Environment* CurrentEnvironment() const;
    /// The first active, enabled camera tagged "MainCamera", else the first active, enabled one; null
    /// when there is none.
    Camera* MainCamera() const;
};

}  // namespace engine
