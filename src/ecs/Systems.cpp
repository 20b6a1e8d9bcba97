/*
 * Takes a list of systems through injection, init, run and destroy, each phase in the order they
 * were added.
 */
#include "ecs/Systems.h"

#include <cstdio>

namespace ecs {

Systems::Systems(World& world)
    : world_(&world),
      onFault_([](const Error& e) { std::fprintf(stderr, "system fault: %s\n", e.what()); }) {}

Systems::~Systems() = default;

Systems& Systems::Add(std::unique_ptr<ISystem> system) {
    systems_.push_back(std::move(system));
    return *this;
}

void Systems::Init() {
    Injector injector(*world_, shared_);
    // Injection is a pass of its own: a field that cannot be filled throws before any system's
    // Init has run.
    for (auto& system : systems_) system->Inject(injector);
    for (auto& system : systems_) system->Init();
}

void Systems::Run() {
    try {
        for (auto& system : systems_) system->Run();
    } catch (const Error& e) {
        // The step's filter locks were released while unwinding, so its queued changes are applied.
        if (onFault_) onFault_(e);
    }
}

void Systems::Destroy() {
    for (auto& system : systems_) system->Destroy();
    systems_.clear();
}

}  // namespace ecs
