#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "ecs/Error.h"

namespace engine {

/// A scene error during play: a missing reference, an index outside its array, a world used after it
/// has gone. It ends the hook, routine or pipeline run it happened in with one log line; the frames go
/// on. It is the entity framework's own error type, so a fault of the world is a scene error too.
using SceneError = ecs::Error;

/// Readable name of a type, for messages.
std::string TypeName(const std::type_info& type);

/// Shared between an object and every Ref to it; outlives the object so refs can tell it is gone.
struct ObjectLife {
    bool alive = true;
    std::string lastName;
};

/// Base of every scene object (nodes, behaviours). Not copyable; identity is the address.
class Object {
  public:
    Object() : life_(std::make_shared<ObjectLife>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return life_->lastName; }
    virtual void SetName(std::string name) { life_->lastName = std::move(name); }

    /// True once Destroy has been requested; the object itself goes at the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

  protected:
    bool destroyRequested_ = false;
    void MarkDead() { life_->alive = false; }

  private:
    std::shared_ptr<ObjectLife> life_;
    friend class Node;
    friend class Behaviour;
    friend class App;
};

/// A reference to a scene object that reads as empty once the object is destroyed.
/// Dereferencing an empty one throws SceneError naming the type and the object's last name.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object), life_(object ? object->Life() : nullptr) {}
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : object_(other.Get()), life_(other.LifeOf()) {}

    /// The object, or nullptr when empty or destroyed.
    T* Get() const { return life_ && life_->alive ? object_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    /// Cast to a derived type; empty when the object is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }
    const std::shared_ptr<ObjectLife>& LifeOf() const { return life_; }

  private:
    T& Checked() const {
        if (T* object = Get()) return *object;
        std::string name = life_ ? life_->lastName : std::string();
        throw SceneError("missing reference: " + TypeName(typeid(T)) +
                         (life_ ? " '" + name + "' has been destroyed" : " is not set"));
    }

    T* object_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

/// Checked index into an array-like container; throws SceneError when outside it.
template <class Container>
auto& At(Container& array, long index) {
    if (index < 0 || static_cast<size_t>(index) >= std::size(array))
        throw SceneError("index " + std::to_string(index) + " is outside an array of " +
                         std::to_string(std::size(array)));
    return array[static_cast<size_t>(index)];
}

}  // namespace engine
