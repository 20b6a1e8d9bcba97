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

    void Acquire();
    void Release();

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
    void Insert(uint32_t id, uint16_t gen);
    void Erase(uint32_t id);

    std::vector<PoolBase*> included_;
    std::vector<PoolBase*> excluded_;
    std::vector<uint32_t> indexOf_;  // entity id -> member position, kNone when not a member
    std::vector<Change> queue_;
    int locks_ = 0;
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
        explicit Iterator(Filter& filter) : filter_(&filter), count_(filter.ids_.size()) { filter.Acquire(); }
        Iterator(Iterator&& other) noexcept
            : filter_(std::exchange(other.filter_, nullptr)), index_(other.index_), count_(other.count_) {}
        Iterator(const Iterator&) = delete;
        Iterator& operator=(const Iterator&) = delete;
        Iterator& operator=(Iterator&&) = delete;
        ~Iterator() {
            if (filter_) filter_->Release();
        }

        bool operator!=(Sentinel) const { return index_ < count_; }
        bool operator==(Sentinel) const { return index_ >= count_; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        std::tuple<Entity, I&...> operator*() const { return Row(std::index_sequence_for<I...>{}); }

      private:
        template <size_t... K>
        std::tuple<Entity, I&...> Row(std::index_sequence<K...>) const {
            return {filter_->GetEntity(index_), *static_cast<I*>(filter_->items_[K][index_])...};
        }

        Filter* filter_;
        size_t index_ = 0;
        size_t count_;
    };

    Iterator begin() { return Iterator(*this); }
    Sentinel end() const { return {}; }

    /// Included component K of member i (0 ≤ i < Size()).
    template <size_t K>
    auto& Get(size_t i) {
        using T = std::tuple_element_t<K, std::tuple<I...>>;
        return *static_cast<T*>(items_[K][i]);
    }
};

}  // namespace ecs
