#include "ecs/Filter.h"

#include <algorithm>

#include "ecs/World.h"

namespace ecs {

FilterBase::FilterBase(World& world, std::vector<PoolBase*> included, std::vector<PoolBase*> excluded)
    : world_(&world),
      worldSlot_(world.Handle(0, 0).worldSlot),
      worldGen_(world.Handle(0, 0).worldGen),
      included_(std::move(included)),
      excluded_(std::move(excluded)) {}

bool FilterBase::Matches(uint32_t id, const PoolBase* ignored) const {
    for (const PoolBase* pool : included_) {
        if (!pool->Has(id)) return false;
    }
    for (const PoolBase* pool : excluded_) {
        if (pool != ignored && pool->Has(id)) return false;
    }
    return true;
}

void FilterBase::Join(uint32_t id, uint16_t gen) {
    if (locks_ > 0)
        queue_.push_back({true, id, gen});
    else
        Insert(id, gen);
}

void FilterBase::Leave(uint32_t id) {
    if (locks_ > 0)
        queue_.push_back({false, id, 0});
    else
        Erase(id);
}

void FilterBase::Insert(uint32_t id, uint16_t gen) {
    if (id >= indexOf_.size())
        indexOf_.resize(std::max<size_t>(id + 1, indexOf_.size() * 2), PoolBase::kNone);
    if (indexOf_[id] != PoolBase::kNone) return;
    indexOf_[id] = static_cast<uint32_t>(ids_.size());
    ids_.push_back(id);
    gens_.push_back(gen);
    for (size_t k = 0; k < included_.size(); ++k) {
        uint32_t slot = included_[k]->SlotOf(id);
        // A join queued behind a later leave may find the component gone; that leave follows at once.
        items_[k].push_back(slot == PoolBase::kNone ? nullptr : included_[k]->AddressOf(slot));
    }
}

void FilterBase::Erase(uint32_t id) {
    if (id >= indexOf_.size() || indexOf_[id] == PoolBase::kNone) return;
    uint32_t at = indexOf_[id];
    uint32_t last = static_cast<uint32_t>(ids_.size() - 1);
    // The last member takes the leaving member's place.
    ids_[at] = ids_[last];
    gens_[at] = gens_[last];
    for (size_t k = 0; k < included_.size(); ++k) {
        items_[k][at] = items_[k][last];
        items_[k].pop_back();
    }
    indexOf_[ids_[at]] = at;
    indexOf_[id] = PoolBase::kNone;
    ids_.pop_back();
    gens_.pop_back();
}

void FilterBase::Acquire() {
    ++locks_;
    ++world_->locks_;
}

void FilterBase::Release() {
    if (--locks_ == 0 && !queue_.empty()) {
        for (const Change& change : queue_) {
            if (change.join)
                Insert(change.id, change.gen);
            else
                Erase(change.id);
        }
        queue_.clear();
    }
    world_->Unlocked();
}

}  // namespace ecs
