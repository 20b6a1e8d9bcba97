#pragma once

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

    PoolBase(uint16_t type, bool resetOnRelease) : type_(type), resetOnRelease_(resetOnRelease) {}
    virtual ~PoolBase() = default;
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;

    uint16_t Type() const { return type_; }
    bool Has(uint32_t id) const { return id < sparse_.size() && sparse_[id] != kNone; }
    uint32_t SlotOf(uint32_t id) const { return id < sparse_.size() ? sparse_[id] : kNone; }
    /// Number of entities holding this component.
    size_t Count() const { return used_ - free_.size() - pending_; }

  protected:
    virtual void AddPage() = 0;
    virtual void ResetSlot(uint32_t slot) = 0;

  private:
    friend class World;
    friend class FilterBase;

    uint32_t Attach(uint32_t id) {
        if (id >= sparse_.size()) sparse_.resize(std::max<size_t>(id + 1, sparse_.size() * 2), kNone);
        uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            if (used_ == capacity_) {
                AddPage();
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
    void Release(uint32_t slot) {
        if (resetOnRelease_) ResetSlot(slot);
        free_.push_back(slot);
    }

    uint16_t type_;
    bool resetOnRelease_;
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
    explicit Pool(uint16_t type) : PoolBase(type, !std::is_trivially_destructible_v<T>) {}

    T& AtSlot(uint32_t slot) { return pages_[slot >> kPageShift][slot & kPageMask]; }
    const T& AtSlot(uint32_t slot) const { return pages_[slot >> kPageShift][slot & kPageMask]; }

  private:
    void AddPage() override { pages_.push_back(std::make_unique<T[]>(kPageSize)); }
    // Releases what a component owns (lists, references) as soon as it is gone.
    void ResetSlot(uint32_t slot) override { AtSlot(slot) = T{}; }

    std::vector<std::unique_ptr<T[]>> pages_;
};

}  // namespace ecs
