#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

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
        auto& entries = Entries();
        auto found = entries.find(std::type_index(typeid(T)));
        if (found == entries.end()) return nullptr;
        const Entry& entry = found->second;
        if (entry.life && !entry.life->alive) return nullptr;
        return static_cast<T*>(entry.object);
    }

    /// Takes out the entry for T when it still holds `object`; a newer one stays.
    template <class T>
    static void Remove(const T* object) {
        if (Get<T>() == object) Entries().erase(std::type_index(typeid(T)));
    }

    /// Forgets every object.
    static void Reset() { Entries().clear(); }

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
        Entries()[std::type_index(typeid(T))] = std::move(entry);
        return object;
    }

    static std::unordered_map<std::type_index, Entry>& Entries() {
        static std::unordered_map<std::type_index, Entry> entries;
        return entries;
    }
};

}  // namespace engine
