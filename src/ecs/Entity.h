#pragma once

#include <cstdint>

namespace ecs {

class World;

/// A handle to an entity: id, generation and owning world. The empty handle is {0, 0, nullptr};
/// a live entity never has generation 0. Copy freely; ask IsAlive before using a kept handle.
struct Entity {
    uint32_t id = 0;
    uint16_t gen = 0;
    World* world = nullptr;

    /// True while the world is not destroyed and the id has not been recycled since this handle was made.
    bool IsAlive() const;
    bool IsEmpty() const { return id == 0 && gen == 0; }
    /// The owning world while it exists and is not destroyed, else nullptr. Do not store it.
    World* GetWorld() const;
    bool operator==(const Entity&) const = default;
};

}  // namespace ecs
