/*
 * Keeps entity records, component pools and filter membership in step. Each component added or
 * removed is passed to the filters that include or exclude its type. A removed component's slot
 * returns to its pool at once or, while a filter lock is held, waits in pending_. Entity ids and
 * world slots are reused under a new generation, which tells old handles from new ones.
 */
#include "ecs/World.h"

#include <limits>
#include <string>
#include <typeinfo>

namespace ecs {

namespace detail {

void WorldTable::Add(World& world, uint16_t& slot, uint32_t& gen) {
    if (free_.empty()) {
        // Slot numbers have 16 bits: the entry added at size 65535 gets the last one.
        if (slots_.size() > std::numeric_limits<uint16_t>::max())
            throw Error("ecs: more than 65536 worlds at once");
        free_.push_back(static_cast<uint16_t>(slots_.size()));
        slots_.push_back({nullptr, 1});
    }
    slot = free_.back();
    free_.pop_back();
    slots_[slot].world = &world;
    gen = slots_[slot].gen;
}

void WorldTable::Remove(uint16_t slot) {
    Slot& entry = slots_[slot];
    entry.world = nullptr;
    if (++entry.gen == 0) entry.gen = 1;  // 0 names no world
    free_.push_back(slot);
}

}  // namespace detail

World::World() {
    detail::WorldTable::Add(*this, slot_, gen_);
}

World::~World() {
    detail::WorldTable::Remove(slot_);
}

Entity World::NewEntity() {
    if (destroyed_) throw Error("ecs: new entity in a destroyed world");
    uint32_t id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = static_cast<uint32_t>(records_.size());
        records_.emplace_back().gen = 1;
    }
    Record& record = records_[id];
    record.alive = true;
    ++alive_;
    return Handle(id, record.gen);
}

void World::ThrowNotAlive(Entity e) const {
    std::string which = "entity " + std::to_string(e.id) + "." + std::to_string(e.gen);
    if (e.worldSlot != slot_ || e.worldGen != gen_)
        throw Error("ecs: component added to " + which + " of another world");
    throw Error("ecs: component added to " + which + ", which is not alive" +
                (destroyed_ ? " (the world is destroyed)" : ""));
}

void World::Destroy(Entity e) {
    if (!IsAlive(e)) return;
    auto& types = records_[e.id].types;
    // Each removal reaches the filters on its own: an entity given A, then B, loses B first, so it
    // joins a filter including A and excluding B, then leaves it when A goes.
    while (!types.empty()) {
        Detach(*pools_[types.back()], e.id);
        types.pop_back();
    }
    Recycle(e.id);
}

void World::Destroy() {
    if (destroyed_) return;
    for (uint32_t id = 0; id < records_.size(); ++id) {
        if (records_[id].alive) Destroy(Handle(id, records_[id].gen));
    }
    // Set last: once it is true IsAlive rejects every handle, and the Destroy calls above would do
    // nothing.
    destroyed_ = true;
}

void World::Register(FilterBase& filter) {
    for (PoolBase* pool : filter.included_) pool->includedBy_.push_back(&filter);
    for (PoolBase* pool : filter.excluded_) pool->excludedBy_.push_back(&filter);
    // Entities that already match join in id order.
    for (uint32_t id = 0; id < records_.size(); ++id) {
        if (records_[id].alive && filter.Matches(id)) filter.Join(id, records_[id].gen);
    }
}

void World::Attached(PoolBase& pool, uint32_t id) {
    uint16_t gen = records_[id].gen;
    for (FilterBase* filter : pool.includedBy_) {
        if (filter->Matches(id)) filter->Join(id, gen);
    }
    for (FilterBase* filter : pool.excludedBy_) {
        // The pool already holds the id, so a plain match would fail; ignoring this pool asks
        // whether the entity was a member until now.
        if (filter->Matches(id, &pool)) filter->Leave(id);
    }
}

void World::DetachWatched(PoolBase& pool, uint32_t id) {
    // Leaves come before the detach, while Matches still sees the component; joins come after it,
    // when the excluded type is gone.
    for (FilterBase* filter : pool.includedBy_) {
        if (filter->Matches(id)) filter->Leave(id);
    }
    uint32_t slot = pool.Detach(id);
    uint16_t gen = records_[id].gen;
    for (FilterBase* filter : pool.excludedBy_) {
        if (filter->Matches(id)) filter->Join(id, gen);
    }
    ReleaseSlot(pool, slot);
}

void World::DeferRelease(PoolBase& pool, uint32_t slot) {
    // A locked loop may still hand out this slot; reuse waits for the last lock to end.
    pending_.push_back({&pool, slot});
    // Keeps Count() right meanwhile: 10 used, 2 free and 1 pending slot give 7.
    ++pool.pending_;
}

void World::Recycle(uint32_t id) {
    Record& record = records_[id];
    record.alive = false;
    record.types.clear();
    if (++record.gen == 0) record.gen = 1;
    freeIds_.push_back(id);
    --alive_;
}

void World::Unlocked() {
    // With two locks held, the first release leaves 1 and frees nothing.
    if (--locks_ > 0) return;
    for (PendingSlot& pending : pending_) {
        --pending.pool->pending_;
        pending.pool->Release(pending.slot);
    }
    pending_.clear();
}

}  // namespace ecs
