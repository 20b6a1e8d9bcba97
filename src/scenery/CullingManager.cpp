/*
 * Works out each frame which scenery blocks the camera's view of a set of positions. Update
 * gathers the positions, sweeps a capsule from each to the camera, and hands the pieces found to
 * SetOccludingObjects. That step compares them with m_occludingObjects, the list kept from the
 * frame before, so a piece is told only when its state changes.
 */
#include "scenery/CullingManager.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "scenery/Cullable.h"

namespace game {

namespace {
constexpr float kPointerRayLength = 100;
}

void CullingManager::Update() {
    // The finders below use the main camera without a check of their own, so this test must come
    // first.
    if (!engine::Camera::Main()) return;
    SetOccludingObjects(FindOccludingObjects(FindImportantPositions()));
}

std::vector<engine::Vec3> CullingManager::FindImportantPositions() const {
    std::vector<engine::Vec3> positions;
    for (const auto& object : m_importantObjects) positions.push_back(object->Position());
    if (m_includeMouse) {
        engine::Camera* camera = engine::Camera::Main();
        engine::Ray ray = camera->ScreenPointToRay(engine::Input::PointerPosition());
        engine::RaycastHit hit;
        auto& physics = engine::App::Current().Get<engine::Physics>();
        if (physics.Raycast(ray.origin, ray.direction, kPointerRayLength, m_layerMask, hit) &&
            std::find(positions.begin(), positions.end(), hit.point) == positions.end())
            positions.push_back(hit.point);
    }
    return positions;
}

std::vector<engine::Ref<Cullable>> CullingManager::FindOccludingObjects(
    const std::vector<engine::Vec3>& importantPositions) const {
    // With no positions this stays empty, and SetOccludingObjects then switches off whatever was
    // in the way.
    std::vector<engine::Ref<Cullable>> found;
    engine::Vec3 camera = engine::Camera::Main()->node().Position();
    auto& physics = engine::App::Current().Get<engine::Physics>();
    for (engine::Vec3 p : importantPositions) {
        // Only the far end is raised: with a height of 2, a position at y 1 gives a capsule from y
        // 3 to the camera's own position.
        engine::Vec3 from{p.x, p.y + m_occlusionCapsuleHeight, p.z};
        for (engine::Collider* volume :
             physics.OverlapCapsule(from, camera, m_occlusionCapsuleRadius, m_layerMask, true)) {
            Cullable* cullable = volume->node().Get<Cullable>();
            // A piece must be listed once. Were it listed twice, a next frame listing it once
            // would erase one entry and switch the piece off through the other while it still
            // blocks the view.
            if (cullable && std::find(found.begin(), found.end(), cullable) == found.end())
                found.emplace_back(cullable);
        }
    }
    return found;
}

void CullingManager::SetOccludingObjects(std::vector<engine::Ref<Cullable>> newList) {
    // 1. the blockers of this frame: new ones switch on, those already in the way stay as they are
    for (const auto& cullable : newList) {
        engine::Log::Line("Вижу");
        // Erasing a match leaves in the old list just the pieces no longer in the way. With A and
        // B before and B and C now, B is erased, C is switched on and A is switched off.
        auto before = std::find(m_occludingObjects.begin(), m_occludingObjects.end(), cullable);
        if (before != m_occludingObjects.end())
            m_occludingObjects.erase(before);
        else
            cullable->SetOccluding(true);
    }
    // 2. what is left was in the way and no longer is
    for (const auto& cullable : m_occludingObjects)
        if (cullable) cullable->SetOccluding(false);
    // Replaced last, because both loops above work on the previous frame's list.
    m_occludingObjects = std::move(newList);
}

void CullingManager::Fields(engine::FieldBinder& b) {
    b.Field("m_occlusionCapsuleHeight", &CullingManager::m_occlusionCapsuleHeight);
    b.Field("m_occlusionCapsuleRadius", &CullingManager::m_occlusionCapsuleRadius,
            engine::Limits::AtLeast(0));
    b.Field("m_importantObjects", &CullingManager::m_importantObjects);
    b.Field("m_includeMouse", &CullingManager::m_includeMouse);
    b.Field("m_layerMask", &CullingManager::m_layerMask);
}

}  // namespace game
