#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ecs/Entity.h"
#include "ecs/Error.h"
#include "ecs/Filter.h"
#include "ecs/Pool.h"
#include "ecs/TypeIndex.h"

namespace ecs {

namespace detail {
// Every world that exists, by slot. A slot's generation advances when its world is freed, so the
// handles of that world stop finding it, also once a newer world takes the slot.
class WorldTable {
  public:
    static World* Find(uint16_t slot, uint32_t gen) {
        return slot < slots_.size() && slots_[slot].gen == gen ? slots_[slot].world : nullptr;
    }
    static void Add(World& world, uint16_t& slot, uint32_t& gen);
    static void Remove(uint16_t slot);

  private:
    struct Slot {
        World* world = nullptr;
        uint32_t gen = 0;
    };
    static inline std::vector<Slot> slots_;
    static inline std::vector<uint16_t> free_;  // most recently freed last
};
}  // namespace detail

/// Names a world without pointing at it, as entity handles do: Get() gives the world while it
/// exists and is not destroyed, else nullptr. Copy freely.
class WorldRef {
  public:
    WorldRef() = default;
    explicit WorldRef(const World& world);
    World* Get() const;
    bool operator==(const WorldRef&) const = default;

  private:
    uint16_t slot_ = 0;
    uint32_t gen_ = 0;  // 0: no world
};

/// The entities, their components and the filters over them. Everything runs on one thread.
class World {
  public:
    /// A new, empty world. Throws ecs::Error when 65536 worlds exist at once.
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    /// A new entity with no components. It reuses the most recently freed id first. Throws ecs::Error
    /// once the world is destroyed.
    Entity NewEntity();

    /// Add-or-get: the entity's T unchanged if it has one, otherwise a new value-initialised (zero) T.
    /// The reference stays valid until T is deleted from the entity. Throws ecs::Error on a handle that
    /// is not alive in this world.
    template <class T>
    T& AddOrGet(Entity e);

    /// True when the entity is alive and holds T.
    template <class T>
    bool Has(Entity e) const;

    /// Deletes T if present; an entity left without components is destroyed and its id recycled.
    /// A dead handle is ignored.
    template <class T>
    void Del(Entity e);

    /// Deletes every component of the entity, last added first, and recycles it. A dead handle is ignored.
    void Destroy(Entity e);

    bool IsAlive(Entity e) const {
        return e.worldSlot == slot_ && e.worldGen == gen_ && !destroyed_ && e.id < records_.size() &&
               records_[e.id].alive && records_[e.id].gen == e.gen;
    }

    /// The one filter of this world for these lists, created (and filled) on first request.
    template <class IncList, class ExcList = Exc<>>
    Filter<IncList, ExcList>& GetFilter() {
        return MakeFilter(static_cast<IncList*>(nullptr), static_cast<ExcList*>(nullptr));
    }

    /// Destroys every entity, then marks the world destroyed: no handle into it is alive any more.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    /// Entities alive now.
    size_t EntityCount() const { return alive_; }
    /// Ids handed out so far, alive or free: the size of the entity table.
    size_t IdCount() const { return records_.size(); }
    /// Number of components the entity holds (0 for a dead handle).
    size_t ComponentCount(Entity e) const { return IsAlive(e) ? records_[e.id].types.size() : 0; }
    /// The live entity with `id` (below IdCount()), or the empty handle when that id is free: a way to
    /// walk every entity in id order.
    Entity EntityAt(uint32_t id) const {
        if (destroyed_ || id >= records_.size() || !records_[id].alive) return {};
        return Handle(id, records_[id].gen);
    }

    /// The handle of entity `id` at generation `gen` in this world.
    Entity Handle(uint32_t id, uint16_t gen) const { return Entity{id, gen, slot_, gen_}; }

  private:
    friend class FilterBase;

    struct Record {
        std::vector<uint16_t> types;  // in the order added
        uint16_t gen = 0;
        bool alive = false;
    };
    struct PendingSlot {
        PoolBase* pool;
        uint32_t slot;
    };

    template <class T>
    Pool<T>& PoolFor() {
        uint32_t index = detail::IndexOf<detail::ComponentFamily, T>();
        if (index < pools_.size() && pools_[index]) [[likely]]
            return static_cast<Pool<T>&>(*pools_[index]);
        return MakePool<T>(index);
    }
    template <class T>
    [[gnu::noinline]] Pool<T>& MakePool(uint32_t index) {
        if (index >= pools_.size()) pools_.resize(index + 1);
        pools_[index] = std::make_unique<Pool<T>>(static_cast<uint16_t>(index));
        return static_cast<Pool<T>&>(*pools_[index]);
    }
    template <class T>
    const Pool<T>* FindPool() const {
        uint32_t index = detail::IndexOf<detail::ComponentFamily, T>();
        return index < pools_.size() ? static_cast<const Pool<T>*>(pools_[index].get()) : nullptr;
    }

    template <class... I, class... E>
    Filter<Inc<I...>, Exc<E...>>& MakeFilter(Inc<I...>*, Exc<E...>*) {
        using F = Filter<Inc<I...>, Exc<E...>>;
        uint32_t index = detail::IndexOf<detail::FilterFamily, F>();
        if (index >= filters_.size()) filters_.resize(index + 1);
        if (!filters_[index]) {
            auto filter =
                std::make_unique<F>(*this, PoolFor<I>()..., std::vector<PoolBase*>{&PoolFor<E>()...});
            Register(*filter);
            filters_[index] = std::move(filter);
        }
        return static_cast<F&>(*filters_[index]);
    }

    void RequireAlive(Entity e) const {
        if (!IsAlive(e)) [[unlikely]]
            ThrowNotAlive(e);
    }
    [[noreturn]] void ThrowNotAlive(Entity e) const;
    void Register(FilterBase& filter);
    void Attached(PoolBase& pool, uint32_t id);
    // Removes the component of `id` from `pool`, updating the filters that watch it.
    [[gnu::always_inline]] void Detach(PoolBase& pool, uint32_t id) {
        if (pool.Watched())
            DetachWatched(pool, id);
        else
            ReleaseSlot(pool, pool.Detach(id));
    }
    void DetachWatched(PoolBase& pool, uint32_t id);
    [[gnu::always_inline]] void ReleaseSlot(PoolBase& pool, uint32_t slot) {
        if (locks_ > 0)
            DeferRelease(pool, slot);
        else
            pool.Release(slot);
    }
    void DeferRelease(PoolBase& pool, uint32_t slot);
    void Recycle(uint32_t id);
    void Unlocked();

    std::vector<Record> records_;
    std::vector<uint32_t> freeIds_;  // most recently freed last
    std::vector<std::unique_ptr<PoolBase>> pools_;
    std::vector<std::unique_ptr<FilterBase>> filters_;
    std::vector<PendingSlot> pending_;
    size_t alive_ = 0;
    int locks_ = 0;  // filter locks held in this world
    bool destroyed_ = false;
    uint16_t slot_ = 0;  // this world's place in the table of worlds
    uint32_t gen_ = 0;
};

template <class T>
T& World::AddOrGet(Entity e) {
    RequireAlive(e);
    Pool<T>& pool = PoolFor<T>();
    uint32_t slot = pool.SlotOf(e.id);
    if (slot != PoolBase::kNone) return pool.AtSlot(slot);
    slot = pool.Attach(e.id);
    T& item = pool.AtSlot(slot);
    item = T{};
    records_[e.id].types.push_back(pool.Type());
    if (pool.Watched()) Attached(pool, e.id);
    return item;
}

template <class T>
bool World::Has(Entity e) const {
    if (!IsAlive(e)) return false;
    const Pool<T>* pool = FindPool<T>();
    return pool && pool->Has(e.id);
}

template <class T>
void World::Del(Entity e) {
    if (!IsAlive(e)) return;
    uint32_t index = detail::IndexOf<detail::ComponentFamily, T>();
    if (index >= pools_.size() || !pools_[index] || !pools_[index]->Has(e.id)) return;
    Detach(*pools_[index], e.id);
    auto& types = records_[e.id].types;
    if (types.back() == index) {
        types.pop_back();
    } else {
        for (size_t i = types.size() - 1; i-- > 0;) {
            if (types[i] == index) {
                types.erase(types.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    if (types.empty()) Recycle(e.id);
}

inline WorldRef::WorldRef(const World& world)
    : slot_(world.Handle(0, 0).worldSlot), gen_(world.Handle(0, 0).worldGen) {}

inline World* WorldRef::Get() const {
    World* world = detail::WorldTable::Find(slot_, gen_);
    return world && !world->IsDestroyed() ? world : nullptr;
}

inline World* Entity::GetWorld() const {
    World* world = detail::WorldTable::Find(worldSlot, worldGen);
    return world && !world->IsDestroyed() ? world : nullptr;
}

inline bool Entity::IsAlive() const {
    World* world = detail::WorldTable::Find(worldSlot, worldGen);
    return world && world->IsAlive(*this);
}

}  // namespace ecs
