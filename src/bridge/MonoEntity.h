#pragma once

#include <vector>

#include "ecs/Entity.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourType.h"
#include "engine/data/RecordTypes.h"

namespace ecs {
class World;
}

namespace engine {
class FieldBinder;
}

namespace game {

/// A scene object whose listed component records become an entity of the level's world when it starts.
/// The entity goes with the object, unless the object was set to leave it behind (`destroyObject`) or
/// this behaviour was set to remove itself after the conversion (`destroyComponent`): then the entity
/// lives until the world ends.
class MonoEntity : public engine::Behaviour {
  public:
    ecs::Entity Entity;
    ecs::World* world = nullptr;  // where the entity was made
    int lastIndex = 0;
    /// The records to add, in order; each entry keeps its own type and values. In a scene file:
    /// `"Components": [{"type": "ReloadTime", "delayForAttack": 2.5}, {"type": "Controllabe"}]`.
    std::vector<engine::RecordValue> Components;
    bool runTime = false;
    /// After the conversion, destroy the whole object and keep the entity.
    bool destroyObject = false;
    /// After the conversion, remove this behaviour and keep the entity.
    bool destroyComponent = false;
    bool converted = false;
    int id = 0;

    int ComponentsCount() const { return static_cast<int>(Components.size()); }
    /// Makes the entity and adds the listed records; does nothing once converted. Outside a level (no
    /// live world) or with an empty entry it is a scene error and nothing is made.
    void ConvertToEntity();
    /// Destroys the object at the end of the frame and leaves its entity in the world.
    void DestroyWithoutEntity();

    void Start() override;
    void OnDestroy() override;

    static void Fields(engine::FieldBinder& b);
    static void Methods(engine::MethodTable<MonoEntity>& t);
};

}  // namespace game
