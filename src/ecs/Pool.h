#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace ecs {

class FilterBase;
class World;

/// Storage of one component type. Slots never move once given out, so a reference to a component
/// stays valid until that component is deleted (and, inside a filter loop, until the loop ends).
class PoolBase {
  public:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr uint32_t kPageShift = 12;
    static constexpr uint32_t kPageSize = 1u << kPageShift;
    static constexpr uint32_t kPageMask = kPageSize - 1;

    PoolBase(uint16_t type, size_t itemSize, bool resetOnRelease)
        : type_(type), itemSize_(itemSize), resetOnRelease_(resetOnRelease) {}
    virtual ~PoolBase() = default;
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;

    uint16_t Type() const { return type_; }
    bool Has(uint32_t id) const { return id < sparse_.size() && sparse_[id] != kNone; }
    uint32_t SlotOf(uint32_t id) const { return id < sparse_.size() ? sparse_[id] : kNone; }
    /// Address of the component in `slot`; it never moves.
    void* AddressOf(uint32_t slot) const {
        return static_cast<unsigned char*>(pages_[slot >> kPageShift]) + (slot & kPageMask) * itemSize_;
    }
    /// True when some filter includes or excludes this type.
    bool Watched() const { return !includedBy_.empty() || !excludedBy_.empty(); }
    /// Number of entities holding this component.
    size_t Count() const { return used_ - free_.size() - pending_; }

  protected:
    virtual void* AddPage() = 0;
    virtual void ResetSlot(uint32_t slot) = 0;
    void* Page(uint32_t index) const { return pages_[index]; }
    size_t PageCount() const { return pages_.size(); }

  private:
    friend class World;
    friend class FilterBase;

    [[gnu::always_inline]] uint32_t Attach(uint32_t id) {
        if (id >= sparse_.size()) sparse_.resize(std::max<size_t>(id + 1, sparse_.size() * 2), kNone);
        uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            if (used_ == capacity_) {
                pages_.push_back(AddPage());
                capacity_ += kPageSize;
            }
            slot = used_++;
        }
        sparse_[id] = slot;
        return slot;
    }
    // The slot is not reusable until Release: a locked filter may still hand it out.
    uint32_t Detach(uint32_t id) {
        uint32_t slot = sparse_[id];
        sparse_[id] = kNone;
        return slot;
    }
    [[gnu::always_inline]] void Release(uint32_t slot) {
        if (resetOnRelease_) ResetSlot(slot);
        free_.push_back(slot);
    }

    uint16_t type_;
    size_t itemSize_;
    bool resetOnRelease_;
    std::vector<void*> pages_;
    std::vector<uint32_t> sparse_;  // entity id -> slot
    std::vector<uint32_t> free_;
    uint32_t used_ = 0;
    uint32_t capacity_ = 0;
    size_t pending_ = 0;  // detached slots waiting for the world's locks to end
    std::vector<FilterBase*> includedBy_;
    std::vector<FilterBase*> excludedBy_;
};

template <class T>
class Pool final : public PoolBase {
    static_assert(std::is_default_constructible_v<T>, "a component must be default-constructible");

  public:
    explicit Pool(uint16_t type) : PoolBase(type, sizeof(T), !std::is_trivially_destructible_v<T>) {}

    T& AtSlot(uint32_t slot) { return static_cast<T*>(Page(slot >> kPageShift))[slot & kPageMask]; }
    const T& AtSlot(uint32_t slot) const {
        return static_cast<const T*>(Page(slot >> kPageShift))[slot & kPageMask];
    }

  private:
    // Pages come from blocks that double with the pool up to about a mebibyte, so that a large pool
    // lies in few stretches of memory and its runs cross page ends.
    static constexpr size_t kMaxBlockPages = std::max<size_t>(1, (size_t{1} << 20) / (kPageSize * sizeof(T)));

    // Blocks of 1, 2, 4, ... pages up to kMaxBlockPages: where a page lies follows from its number.
    static size_t BlockPages(size_t block) {
        return std::min(size_t{1} << std::min<size_t>(block, 32), kMaxBlockPages);
    }

    void* AddPage() override {
        size_t page = PageCount();
        size_t block = 0, first = 0;
        while (first + BlockPages(block) <= page) first += BlockPages(block++);
        if (block == blocks_.size())
            blocks_.emplace_back(std::make_unique<T[]>(BlockPages(block) * kPageSize));
        return blocks_[block].get() + (page - first) * kPageSize;
    }
    // Releases what a component owns (lists, references) as soon as it is gone.
    void ResetSlot(uint32_t slot) override { AtSlot(slot) = T{}; }

    std::vector<std::unique_ptr<T[]>> blocks_;
};

}  // namespace ecs
