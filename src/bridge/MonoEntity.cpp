/*
 * Turns the listed records into an entity of the level's world when the object starts, with
 * MonoConverter supplying the world and adding the values. The converted flag keeps a second call
 * from making another entity. At the object's end OnDestroy destroys the entity too, unless a
 * destroy flag says to leave it.
 */
#include "bridge/MonoEntity.h"

#include <string>

#include "bridge/MonoConverter.h"
#include "ecs/World.h"
#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"

namespace game {

void MonoEntity::ConvertToEntity() {
    if (converted) return;
    if (!MonoConverter::HasWorld())
        throw engine::SceneError("MonoEntity on '" + node().Path() +
                                 "' has no level world to convert into (it is not in a level scene)");
    // Execute makes the same check, but only after the entity exists; done here, a failure leaves
    // no bare entity behind.
    for (size_t i = 0; i < Components.size(); ++i)
        if (Components[i].Empty())
            throw engine::SceneError("MonoEntity on '" + node().Path() + "': component " + std::to_string(i) +
                                     " is empty");

    world = MonoConverter::GetWorld();
    Entity = world->NewEntity();
    MonoConverter::Execute(Entity, Components);
    converted = true;
    id = static_cast<int>(Entity.id);
    if (destroyComponent) engine::Node::Destroy(*this);
    // Destruction waits for the end of the frame, so the lines below can still use the node.
    if (destroyObject) engine::Node::Destroy(node());
    runTime = true;
    node().SetName(node().Name() + " ID:" + std::to_string(id));
}

void MonoEntity::DestroyWithoutEntity() {
    // Must be set before the object goes, since OnDestroy reads it to spare the entity.
    destroyObject = true;
    engine::Node::Destroy(node());
}

void MonoEntity::Start() {
    ConvertToEntity();
}

void MonoEntity::OnDestroy() {
    // Left behind on purpose: the whole object went (destroyObject), or only this behaviour did.
    if (destroyObject || destroyComponent) return;
    // The world can end before the object does; its entity is then already gone.
    if (!converted || !Entity.GetWorld()) return;
    if (Entity.IsAlive()) Entity.GetWorld()->Destroy(Entity);
}

void MonoEntity::Fields(engine::FieldBinder& b) {
    b.Field("Components", &MonoEntity::Components);
    b.Field("destroyObject", &MonoEntity::destroyObject);
    b.Field("destroyComponent", &MonoEntity::destroyComponent);
}

void MonoEntity::Methods(engine::MethodTable<MonoEntity>& t) {
    t.Add("ConvertToEntity", &MonoEntity::ConvertToEntity);
    t.Add("DestroyWithoutEntity", &MonoEntity::DestroyWithoutEntity);
}

}  // namespace game
