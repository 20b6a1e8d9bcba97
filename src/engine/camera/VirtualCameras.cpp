#include "engine/camera/VirtualCameras.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

void VirtualCameras::Late(float dt) {
    for (VirtualCamera* c : Active()) c->AdvanceNoise(dt);
    std::vector<Ref<CameraBrain>> brains = brains_;  // a brain may disable itself
    for (auto& brain : brains)
        if (CameraBrain* b = brain.Get(); b && b->IsActiveAndEnabled()) b->Step(dt);
}

std::vector<VirtualCamera*> VirtualCameras::Active() const {
    std::vector<VirtualCamera*> out;
    for (const auto& ref : cameras_)
        if (VirtualCamera* c = ref.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

VirtualCamera* VirtualCameras::Live() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : Active())
        if (!best || c->Priority > best->Priority ||
            (c->Priority == best->Priority && c->ActivationStamp() > best->ActivationStamp()))
            best = c;
    return best;
}

uint64_t VirtualCameras::Activate(VirtualCamera& camera) {
    Remove(camera);
    cameras_.emplace_back(camera);
    return ++stamps_;
}

void VirtualCameras::Remove(VirtualCamera& camera) {
    std::erase_if(cameras_,
                  [&camera](const Ref<VirtualCamera>& r) { return !r.Get() || r.Get() == &camera; });
}

void VirtualCameras::Add(CameraBrain& brain) {
    brains_.emplace_back(brain);
}

void VirtualCameras::Remove(CameraBrain& brain) {
    std::erase_if(brains_, [&brain](const Ref<CameraBrain>& r) { return !r.Get() || r.Get() == &brain; });
}

}  // namespace engine
