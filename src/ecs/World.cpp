#include "ecs/World.h"

namespace ecs {

World::~World() = default;

Entity World::NewEntity() {
    if (destroyed_) throw std::logic_error("ecs: new entity in a destroyed world");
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
    return Entity{id, record.gen, this};
}

void World::ThrowNotAlive() {
    throw std::logic_error("ecs: component added to an entity that is not alive");
}

void World::Destroy(Entity e) {
    if (!IsAlive(e)) return;
    auto& types = records_[e.id].types;
    while (!types.empty()) {
        Detach(*pools_[types.back()], e.id);
        types.pop_back();
    }
    Recycle(e.id);
}

void World::Destroy() {
    if (destroyed_) return;
    for (uint32_t id = 0; id < records_.size(); ++id) {
        if (records_[id].alive) Destroy(Entity{id, records_[id].gen, this});
    }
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
        if (filter->Matches(id, &pool)) filter->Leave(id);
    }
}

void World::DetachWatched(PoolBase& pool, uint32_t id) {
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
    if (--locks_ > 0) return;
    for (PendingSlot& pending : pending_) {
        --pending.pool->pending_;
        pending.pool->Release(pending.slot);
    }
    pending_.clear();
}

}  // namespace ecs
