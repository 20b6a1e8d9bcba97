#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ModuleMembers.h"

namespace engine {

class FieldBinder;
class Graphics;

/// Marks a character: the backend lays a soft dark disc on the ground (Environment::groundHeight) under
/// the node. The disc widens and fades as the node rises, and is gone `fadeHeight` units above the ground.
class BlobShadow : public Behaviour {
  public:
    static void Fields(FieldBinder& b);
    /// Radius in world units with the node on the ground.
    float radius = 0.6f;
    /// Darkness in [0, 1] with the node on the ground.
    float strength = 0.55f;
    float fadeHeight = 12;

    /// The disc's radius and darkness with the node `height` units above the ground; no disc (0
    /// darkness) below the ground or at fadeHeight and above.
    float RadiusAt(float height) const;
    float StrengthAt(float height) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    ModuleLink<Graphics> graphics_;
};

}  // namespace engine
