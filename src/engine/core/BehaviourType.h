#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Behaviour;
class Node;
class FieldBinder;

template <class T>
class MethodTable {
  public:
    explicit MethodTable(std::map<std::string, std::function<void(Behaviour&)>, std::less<>>& methods)
        : methods_(methods) {}
    /// Lists a parameterless method under the name that animation events and event lists use.
    void Add(std::string name, void (T::*method)()) {
        methods_[std::move(name)] = [method](Behaviour& b) { (static_cast<T&>(b).*method)(); };
    }
    /// Lists a call under a name, for methods whose C++ form takes defaults:
    /// `t.Add("Play", [](ParticleEffect& e) { e.Play(); })`.
    void Add(std::string name, void (*call)(T&)) {
        methods_[std::move(name)] = [call](Behaviour& b) { call(static_cast<T&>(b)); };
    }

  private:
    std::map<std::string, std::function<void(Behaviour&)>, std::less<>>& methods_;
};

/// What the engine knows of a behaviour type by name: how to add one, which methods it offers and,
/// through `fields`, which designer fields data files may set (see engine/data/FieldBinder.h).
struct BehaviourType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<Behaviour&(Node&)> add;
    std::map<std::string, std::function<void(Behaviour&)>, std::less<>> methods;
    std::function<void(FieldBinder&)> fields;  // the type's `static void Fields(FieldBinder&)`, if any
};

class BehaviourTypes {
  public:
    /// Registers T under `name` (replacing an earlier type of that name), with its `static void
    /// Methods(MethodTable<T>&)` and `static void Fields(FieldBinder&)` when T has them.
    template <class T>
    static BehaviourType& Register(std::string name);
    static const BehaviourType* Find(std::string_view name);
    static const BehaviourType* Find(std::type_index type);
    /// Forgets every registered type.
    static void Reset();

  private:
    static BehaviourType& Insert(BehaviourType type);
};

}  // namespace engine

#include "engine/core/Node.h"

namespace engine {

template <class T>
BehaviourType& BehaviourTypes::Register(std::string name) {
    BehaviourType type;
    type.name = std::move(name);
    type.type = typeid(T);
    type.add = [](Node& node) -> Behaviour& { return node.Add<T>(); };
    if constexpr (requires(MethodTable<T> & t) { T::Methods(t); }) {
        MethodTable<T> table(type.methods);
        T::Methods(table);
    }
    if constexpr (requires(FieldBinder & b) { T::Fields(b); })
        type.fields = [](FieldBinder& b) { T::Fields(b); };
    return Insert(std::move(type));
}

}  // namespace engine
