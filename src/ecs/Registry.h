#pragma once

#include <typeindex>
#include <unordered_map>

namespace ecs {

/// The app-wide store of one shared object per type. Objects are not owned; a stored pointer stays
/// as it was set even after its object is gone, until it is replaced.
class Registry {
  public:
    /// Stores `object` for type T, replacing any earlier one, and returns it.
    template <class T>
    static T* Set(T* object) {
        Objects()[std::type_index(typeid(T))] = object;
        return object;
    }

    /// The object stored for T, or nullptr when none was ever set. Never creates one.
    template <class T>
    static T* Get() {
        auto& objects = Objects();
        auto found = objects.find(std::type_index(typeid(T)));
        return found == objects.end() ? nullptr : static_cast<T*>(found->second);
    }

    /// Forgets every object; for tests.
    static void Reset() { Objects().clear(); }

  private:
    static std::unordered_map<std::type_index, void*>& Objects() {
        static std::unordered_map<std::type_index, void*> objects;
        return objects;
    }
};

}  // namespace ecs
