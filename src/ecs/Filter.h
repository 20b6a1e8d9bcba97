#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "ecs/Entity.h"
#include "ecs/Pool.h"

namespace ecs {

template <class... T>
struct Inc {};
template <class... T>
struct Exc {};

/// The members of a filter: the entities holding every included type and none of the excluded ones,
/// kept in join order (a leaving member's place is taken by the last one). While locked, joins and
/// leaves are queued and applied in order when the outermost lock ends.
///
/// Members whose components lie side by side in every included pool form a run, and loops walk a
/// run as plain arrays. Where runs are short a loop reads each member's addresses instead.
class FilterBase {
  public:
    FilterBase(const FilterBase&) = delete;
    FilterBase& operator=(const FilterBase&) = delete;
    virtual ~FilterBase() = default;

    size_t Size() const { return ids_.size(); }
    bool Empty() const { return ids_.empty(); }
    /// Handle of member i (0 ≤ i < Size()); stable until the filter is next changed outside a lock.
    Entity GetEntity(size_t i) const { return Entity{ids_[i], gens_[i], worldSlot_, worldGen_}; }
    bool IsLocked() const { return locks_ > 0; }

    /// Holds the filter locked for its lifetime, for loops by index.
    class Lock {
      public:
        explicit Lock(FilterBase& filter) : filter_(&filter) { filter_->Acquire(); }
        Lock(Lock&& other) noexcept : filter_(std::exchange(other.filter_, nullptr)) {}
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        Lock& operator=(Lock&&) = delete;
        ~Lock() {
            if (filter_) filter_->Release();
        }

      private:
        FilterBase* filter_;
    };

  protected:
    FilterBase(World& world, std::vector<PoolBase*> included, std::vector<PoolBase*> excluded);

    // Kept as parallel arrays so that a loop touches only what it reads.
    World* world_;
    uint16_t worldSlot_;  // the world's name in handles
    uint32_t worldGen_;
    std::vector<uint32_t> ids_;
    std::vector<uint16_t> gens_;
    // Per included type, the address of the member's component: pool slots never move, and a deleted
    // component's slot is not reused while any loop of the world runs.
    std::array<std::vector<void*>, 4> items_;
    // Members side by side in every included pool, in member order, for the first runsCover_
    // members: a loop brings it up to date, so that joins cost nothing here.
    struct Run {
        uint32_t end;                // the member after the run's last
        std::array<void*, 4> first;  // per included type, the run's first component
    };
    std::vector<Run> runs_;

    void Acquire();
    void Release();
    /// Whether a loop starting now walks runs_ (then up to date) rather than each member's addresses.
    bool UseRuns() { return ids_.size() >= kMinRunMembers && ReviewRuns(); }

  private:
    friend class World;

    struct Change {
        bool join;
        uint32_t id;
        uint16_t gen;
    };

    /// True when entity `id` holds every included type and no excluded one, `ignored` excepted.
    bool Matches(uint32_t id, const PoolBase* ignored = nullptr) const;
    void Join(uint32_t id, uint16_t gen);
    void Leave(uint32_t id);
    // Apart, ending in the world's unlock, so that releasing a lock with nothing queued stays short.
    [[gnu::noinline]] void ApplyQueue();
    void Insert(uint32_t id, uint16_t gen);
    // Inlined into the leave and the queue replay: it is on the way of every delete of a watched type.
    [[gnu::always_inline]] void Erase(uint32_t id);
    /// True when member i's components follow member i - 1's in every included pool (0 < i < Size()).
    bool Continues(size_t i) const;
    /// Members in [from, to) that begin a run, member 0 not counted.
    uint32_t BreaksIn(size_t from, size_t to) const;
    /// Member i, the first not covered, begins a run.
    void StartRun(size_t i);
    /// The run of member i alone, ending at i + 1.
    Run RunOf(size_t i) const;
    /// Gives member `at`, just moved there from the end, a run of its own.
    void SplitRunAt(uint32_t at);
    /// Counts the runs and mends runs_ after member `last` moved to `at` (or just left, when equal);
    /// kept out of Erase, which it would make too long to inline.
    [[gnu::noinline]] void Moved(uint32_t at, uint32_t last);
    /// Takes the last member, which has just left, out of the last run.
    void ShortenRuns();
    bool ReviewRuns();
    void DropRuns();

    // Small filters are read by address: their runs would save next to nothing.
    static constexpr size_t kMinRunMembers = 16;
    // A run costs a loop about as much as a few members read by address.
    static constexpr size_t kMinAverageRun = 4;
    // Past this many runs a leave in the middle drops the runs for a rebuild instead of moving them.
    static constexpr size_t kMaxPatchedRuns = 1024;

    std::vector<PoolBase*> included_;
    std::vector<PoolBase*> excluded_;
    std::vector<uint32_t> indexOf_;  // entity id -> member position, kNone when not a member
    std::vector<Change> queue_;
    int locks_ = 0;
    uint32_t breaks_ = 0;     // members that begin a run, member 0 not counted: at best breaks_ + 1 runs
    uint32_t runsCover_ = 0;  // members that runs_ describes, from the first
};

template <class IncList, class ExcList = Exc<>>
class Filter;

/// A filter over 1 to 4 included and 0 to 2 excluded component types. Iterating gives, for each member
/// present when the loop began, `[entity, components...]` with the components as references:
///     for (auto [entity, player, reload] : *_filter) { ... }
template <class... I, class... E>
class Filter<Inc<I...>, Exc<E...>> final : public FilterBase {
    static_assert(sizeof...(I) >= 1 && sizeof...(I) <= 4, "a filter includes 1 to 4 types");
    static_assert(sizeof...(E) <= 2, "a filter excludes at most 2 types");

  public:
    using IncList = Inc<I...>;
    using ExcList = Exc<E...>;

    Filter(World& world, Pool<I>&... included, std::vector<PoolBase*> excluded)
        : FilterBase(world, {&included...}, std::move(excluded)) {}

    struct Sentinel {};

    /// Locks the filter from begin() until the iterator is gone, also when the loop is left by an exception.
    class Iterator {
      public:
        explicit Iterator(Filter& filter) : filter_(&filter) {
            walk_.count = filter.ids_.size();
            filter.Acquire();
            if (walk_.count == 0) return;
            walk_.runs = filter.UseRuns();
            walk_.Attach(filter, Types{});
            walk_.Next(Types{});
        }
        Iterator(Iterator&& other) noexcept
            : filter_(std::exchange(other.filter_, nullptr)), walk_(other.walk_) {}
        Iterator(const Iterator&) = delete;
        Iterator& operator=(const Iterator&) = delete;
        Iterator& operator=(Iterator&&) = delete;
        ~Iterator() {
            if (filter_) filter_->Release();
        }

        bool operator!=(Sentinel) const { return walk_.index != walk_.end; }
        bool operator==(Sentinel) const { return walk_.index == walk_.end; }
        Iterator& operator++() {
            // One compare per member: only the end of a stretch leads into Next.
            if (++walk_.index == walk_.end) [[unlikely]]
                walk_.Next(Types{});
            else
                walk_.Step(Types{});
            return *this;
        }
        std::tuple<Entity, I&...> operator*() const { return walk_.Row(*filter_, Types{}); }

      private:
        using Types = std::index_sequence_for<I...>;

        // Kept apart from the lock so that a move copies it whole. The loop walks stretches of members:
        // the runs, whose components lie side by side, or without runs all members as one stretch, each
        // member's addresses read where the filter keeps them.
        struct Walk {
            // Nothing moves while the filter is locked: the arrays are read where they are now.
            template <size_t... K>
            void Attach(const Filter& filter, std::index_sequence<K...>) {
                items = {filter.items_[K].data()...};
                table = filter.runs_.data();
            }
            // Starts the stretch at `index`; past the last member, leaves end == index.
            template <size_t... K>
            void Next(std::index_sequence<K...>) {
                if (index == count) {
                    end = index;
                } else if (runs) {
                    end = table[run].end;
                    at = {static_cast<I*>(table[run].first[K])...};
                    ++run;
                } else {
                    end = count;
                }
            }
            // `runs` holds for the whole loop, so the compiler makes one tight loop of each kind.
            template <size_t... K>
            void Step(std::index_sequence<K...>) {
                if (runs) (++std::get<K>(at), ...);
            }
            template <size_t... K>
            std::tuple<Entity, I&...> Row(const Filter& filter, std::index_sequence<K...>) const {
                if (runs) return {filter.GetEntity(index), *std::get<K>(at)...};
                return {filter.GetEntity(index), *static_cast<I*>(items[K][index])...};
            }

            size_t index = 0;
            size_t count = 0;
            bool runs = false;
            std::array<void* const*, sizeof...(I)> items{};  // without runs: each member's addresses
            const Run* table = nullptr;                      // with runs
            size_t run = 0;                                  // the next run
            size_t end = 0;                                  // the member after the current stretch's last
            std::tuple<I*...> at{};                          // with runs: the current member's components
        };

        Filter* filter_;
        Walk walk_;
    };

    Iterator begin() { return Iterator(*this); }
    Sentinel end() const { return {}; }

    /// Calls fn(entity, components...) for each member present now, in member order and locked like
    /// a range-for loop. It walks each run as plain arrays, so a body the compiler sees whole becomes
    /// a loop over arrays: the fast way over a large filter.
    template <class Fn>
    void Each(Fn&& fn) {
        Lock lock(*this);
        EachMember(fn, std::index_sequence_for<I...>{});
    }

    /// Included component K of member i (0 ≤ i < Size()).
    template <size_t K>
    auto& Get(size_t i) {
        using T = std::tuple_element_t<K, std::tuple<I...>>;
        return *static_cast<T*>(items_[K][i]);
    }

  private:
    template <class Fn, size_t... K>
    void EachMember(Fn& fn, std::index_sequence<K...>) {
        // Nothing moves while the filter is locked: the arrays are read where they are now.
        if (!UseRuns()) {
            std::array<void* const*, sizeof...(I)> items{items_[K].data()...};
            for (size_t i = 0, count = ids_.size(); i < count; ++i)
                fn(GetEntity(i), *static_cast<I*>(items[K][i])...);
            return;
        }
        const Run* runs = runs_.data();
        for (size_t run = 0, count = runs_.size(), start = 0; run < count; start = runs[run++].end) {
            std::tuple<I*...> first{static_cast<I*>(runs[run].first[K])...};
            for (size_t j = 0, length = runs[run].end - start; j < length; ++j)
                fn(GetEntity(start + j), std::get<K>(first)[j]...);
        }
    }
};

}  // namespace ecs
