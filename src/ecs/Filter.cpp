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
    uint32_t at = static_cast<uint32_t>(ids_.size());
    indexOf_[id] = at;
    ids_.push_back(id);
    gens_.push_back(gen);
    for (size_t k = 0; k < included_.size(); ++k) {
        uint32_t slot = included_[k]->SlotOf(id);
        // A join queued behind a later leave may find the component gone; that leave follows at once.
        items_[k].push_back(slot == PoolBase::kNone ? nullptr : included_[k]->AddressOf(slot));
    }
    if (at > 0 && !Continues(at)) ++breaks_;
}

inline void FilterBase::Erase(uint32_t id) {
    if (id >= indexOf_.size() || indexOf_[id] == PoolBase::kNone) return;
    uint32_t at = indexOf_[id];
    uint32_t last = static_cast<uint32_t>(ids_.size() - 1);
    // Only the neighbours of the two places that change can begin or end a run.
    if (at != last)
        breaks_ -= BreaksIn(at, at + 2) + (last > at + 1 ? BreaksIn(last, last + 1) : 0);
    else if (last > 0)
        breaks_ -= !Continues(last);
    // The last member takes the leaving member's place.
    uint32_t moved = ids_[last];
    ids_[at] = moved;
    gens_[at] = gens_[last];
    for (size_t k = 0; k < included_.size(); ++k) {
        items_[k][at] = items_[k][last];
        items_[k].pop_back();
    }
    indexOf_[moved] = at;
    indexOf_[id] = PoolBase::kNone;
    ids_.pop_back();
    gens_.pop_back();
    if (at != last || runsCover_ > last) Moved(at, last);
}

void FilterBase::Moved(uint32_t at, uint32_t last) {
    if (at != last) breaks_ += BreaksIn(at, at + 2);
    if (runsCover_ > last) ShortenRuns();
    if (at == last || at >= runsCover_) return;
    if (runs_.size() > kMaxPatchedRuns)
        DropRuns();
    else
        SplitRunAt(at);
}

void FilterBase::ShortenRuns() {
    // The last run loses its last member.
    uint32_t lastRunBegin = runs_.size() > 1 ? runs_[runs_.size() - 2].end : 0;
    if (--runs_.back().end == lastRunBegin) runs_.pop_back();
    --runsCover_;
}

bool FilterBase::Continues(size_t i) const {
    for (size_t k = 0; k < included_.size(); ++k) {
        // Compared as numbers: an address may be null while a queued join waits for its leave.
        auto here = reinterpret_cast<uintptr_t>(items_[k][i]);
        auto before = reinterpret_cast<uintptr_t>(items_[k][i - 1]);
        if (here != before + included_[k]->itemSize_) return false;
    }
    return true;
}

uint32_t FilterBase::BreaksIn(size_t from, size_t to) const {
    uint32_t breaks = 0;
    for (size_t i = std::max<size_t>(from, 1); i < std::min(to, ids_.size()); ++i) breaks += !Continues(i);
    return breaks;
}

void FilterBase::StartRun(size_t i) {
    // Filled in place: a run built aside and copied in would be read back before its stores land.
    Run& run = runs_.emplace_back();
    run.end = static_cast<uint32_t>(i + 1);
    for (size_t k = 0; k < included_.size(); ++k) run.first[k] = items_[k][i];
}

FilterBase::Run FilterBase::RunOf(size_t i) const {
    Run run{static_cast<uint32_t>(i + 1), {}};
    for (size_t k = 0; k < included_.size(); ++k) run.first[k] = items_[k][i];
    return run;
}

void FilterBase::SplitRunAt(uint32_t at) {
    // The run that held `at` becomes: the members before it, `at` alone, the members after it.
    auto run =
        std::upper_bound(runs_.begin(), runs_.end(), at, [](uint32_t i, const Run& r) { return i < r.end; });
    uint32_t begin = run == runs_.begin() ? 0 : std::prev(run)->end;
    uint32_t end = run->end;
    Run pieces[3];
    size_t count = 0;
    if (begin < at) pieces[count++] = Run{at, run->first};
    pieces[count++] = RunOf(at);
    if (at + 1 < end) {
        pieces[count] = RunOf(at + 1);
        pieces[count++].end = end;
    }
    *run = pieces[0];
    runs_.insert(std::next(run), pieces + 1, pieces + count);
}

bool FilterBase::ReviewRuns() {
    size_t count = ids_.size();
    size_t runs = breaks_ + 1;
    if (count < kMinAverageRun * runs) {
        DropRuns();
        return false;
    }
    // Rebuilt whole once split into twice as many runs as the members need; else only the members
    // that joined since are added.
    if (runs_.size() > 2 * runs) DropRuns();
    for (size_t i = runsCover_; i < count; ++i) {
        if (i == 0 || !Continues(i))
            StartRun(i);
        else
            runs_.back().end = static_cast<uint32_t>(i + 1);
    }
    runsCover_ = static_cast<uint32_t>(count);
    return true;
}

void FilterBase::DropRuns() {
    runs_.clear();
    runsCover_ = 0;
}

void FilterBase::Acquire() {
    ++locks_;
    ++world_->locks_;
}

void FilterBase::ApplyQueue() {
    for (const Change& change : queue_) {
        if (change.join)
            Insert(change.id, change.gen);
        else
            Erase(change.id);
    }
    queue_.clear();
    world_->Unlocked();
}

void FilterBase::Release() {
    if (--locks_ == 0 && !queue_.empty())
        ApplyQueue();
    else
        world_->Unlocked();
}

}  // namespace ecs
