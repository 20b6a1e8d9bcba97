#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// The app-wide store of one shared object per type. It never holds a dangling pointer: an engine
/// object (a behaviour, a node) reads as gone once destroyed, also one that never woke; an object
/// given as a shared pointer is kept alive while it is stored; any other object is not owned, and its
/// owner takes it out (Remove) before it goes. Making an App empties the store.
class Registry {
  public:
    /// Stores `object` for type T, replacing any earlier one, and returns it.
    template <class T>
    static T* Set(T* object) {
        return Store(object, nullptr);
    }
    /// Stores `object` for type T and keeps it alive until it is replaced; returns it.
    template <class T>
    static T* Set(std::shared_ptr<T> object) {
        T* raw = object.get();
        return Store(raw, std::move(object));
    }

    /// The object stored for T; nullptr when none was set or it has been destroyed. Never creates one.
    template <class T>
    static T* Get() {
        const std::vector<Entry>& entries = Entries();
        const size_t slot = SlotOf<T>();
        if (slot >= entries.size()) return nullptr;
        const Entry& entry = entries[slot];
        if (entry.life && !entry.life->alive) return nullptr;
        return static_cast<T*>(entry.object);
    }

    /// Takes out the entry for T when it still holds `object`; a newer one stays.
    template <class T>
    static void Remove(const T* object) {
        if (Get<T>() == object && SlotOf<T>() < Entries().size()) Entries()[SlotOf<T>()] = Entry{};
    }

    /// Forgets every object.
    static void Reset() {
        // Emptied before the objects go, so that one going finds the store empty.
        std::vector<Entry> gone = std::move(Entries());
        Entries().clear();
    }

  private:
    struct Entry {
        void* object = nullptr;
        std::shared_ptr<ObjectLife> life;  // of an engine object: tells when it is destroyed
        std::shared_ptr<void> owned;       // of a shared object: keeps it alive
    };

    template <class T>
    static T* Store(T* object, std::shared_ptr<void> owned) {
        Entry entry{object, nullptr, std::move(owned)};
        if constexpr (std::is_base_of_v<Object, T>)
            if (object) entry.life = object->Life();
        std::vector<Entry>& entries = Entries();
        const size_t slot = SlotOf<T>();
        if (slot >= entries.size()) entries.resize(slot + 1);
        entries[slot] = std::move(entry);
        return object;
    }

    // Each type's place in the store, handed out on its first use: a look-up reads one entry, with no
    // hashing of the type's name (the frame looks objects up many times over).
    template <class T>
    static size_t SlotOf() {
        return TypeSlot<std::remove_cv_t<T>>();
    }
    template <class T>
    static size_t TypeSlot() {
        static const size_t slot = NextSlot();
        return slot;
    }
    static size_t NextSlot() {
        static size_t next = 0;
        return next++;
    }

    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
};

}  // namespace engine
