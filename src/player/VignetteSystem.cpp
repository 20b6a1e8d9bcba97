#include "player/VignetteSystem.h"

#include "engine/core/Node.h"

namespace game {

void VignetteSystem::Run() {
    // Set every frame: this is the only thing that drives the view.
    _ui->VignetteView->SetActive(_deadFilter->Empty() && !_filter->Empty());
}

}  // namespace game
