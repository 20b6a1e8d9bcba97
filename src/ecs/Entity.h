#pragma once

#include <cstdint>

namespace ecs {

class World;

/// A handle to an entity: id, generation and owning world. The empty handle has id 0 and generation 0;
/// a live entity never has generation 0. The world is named by its slot among the worlds that exist
/// and that slot's generation, so a handle whose world is gone (destroyed or freed) reads as not alive
/// without touching it. Copy freely; ask IsAlive before using a kept handle.
struct Entity {
    uint32_t id = 0;
    uint16_t gen = 0;
    uint16_t worldSlot = 0;
    uint32_t worldGen = 0;  // 0 for a handle of no world

    /// True while the world exists and is not destroyed and the id has not been recycled since this
    /// handle was made.
    bool IsAlive() const;
    bool IsEmpty() const { return id == 0 && gen == 0; }
    /// The owning world while it exists and is not destroyed, else nullptr. Do not store it.
    World* GetWorld() const;
    bool operator==(const Entity&) const = default;
};

static_assert(sizeof(Entity) == 12, "a handle stays three words, cheap to copy and compare");

}  // namespace ecs
