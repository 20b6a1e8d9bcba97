/*
 * Advances the noise of the active virtual cameras, then steps the brains, which ask Live for the
 * camera to show.
 */
#include "engine/camera/VirtualCameras.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

void VirtualCameras::Late(float dt) {
    // Noise moves once per frame, ahead of the brains, so that several brains showing one camera
    // see the same shake.
    for (VirtualCamera* c : Active()) c->AdvanceNoise(dt);
    for (auto& brain : List<CameraBrain>().Snapshot())  // a brain may disable itself
        if (CameraBrain* b = brain.Get(); b && b->IsActiveAndEnabled()) b->Step(dt);
}

std::vector<VirtualCamera*> VirtualCameras::Active() const {
    std::vector<VirtualCamera*> out;
    for (VirtualCamera* c : List<VirtualCamera>().Live())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

VirtualCamera* VirtualCameras::Live() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : Active())
        if (!best || c->Priority >= best->Priority) best = c;  // on a tie, the later activated
    return best;
}

}  // namespace engine
