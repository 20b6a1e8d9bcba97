#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ModuleMembers.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace engine {

class FieldBinder;
class Graphics;

/// The look of a level's outdoors, read by the backend from the first enabled one: a sky that blends
/// from `skyHorizon` at eye level to `skyTop` straight up, distance fog towards the horizon colour, one
/// sun with a sky/ground ambient, a rim light on silhouettes and the ground height that blob shadows lie
/// on. Without one the backend clears to the main camera's background and draws without fog or rim.
class Environment : public Behaviour {
  public:
    static void Fields(FieldBinder& b);
    Color skyTop{0.22f, 0.42f, 0.78f, 1};
    Color skyHorizon{0.78f, 0.86f, 0.94f, 1};
    /// Fog starts at `fogStart` and is full at `fogEnd`, in world units from the camera; fogEnd <= fogStart
    /// turns it off.
    float fogStart = 25;
    float fogEnd = 140;
    /// The direction the sunlight travels (normalised where used).
    Vec3 sunDirection{0.35f, -0.8f, 0.5f};
    Color sunColor{0.95f, 0.9f, 0.8f, 1};
    /// Ambient light on upward-facing surfaces and on downward-facing ones, blended by the normal.
    Color ambientSky{0.36f, 0.4f, 0.5f, 1};
    Color ambientGround{0.22f, 0.19f, 0.17f, 1};
    /// Light added where a surface turns away from the camera: colour × rimStrength × (1 − n·v)^rimPower.
    Color rimColor{1, 0.92f, 0.8f, 1};
    float rimStrength = 0.45f;
    float rimPower = 3;
    /// World height of the ground that blob shadows are laid on.
    float groundHeight = 0;

    void OnEnable() override;
    void OnDisable() override;

  private:
    ModuleLink<Graphics> graphics_;
};

}  // namespace engine
