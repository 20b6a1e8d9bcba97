#include "enemies/PointsColorSystem.h"

#include "actors/Point.h"
#include "engine/render/Renderer.h"

namespace game {

void PointsColorSystem::Run() {
    for (auto [entity, ref] : *_filter) {
        Point& point = *ref.value;
        engine::Color color = _world->Has<SetPointEvent>(entity) ? point.GoodColor : point.BadColor;
        // Each renderer's own copy, so that spheres of different points change independently.
        for (auto& sphere : point.SphereRenderers)
            if (engine::MaterialPtr material = sphere->material()) material->color = color;
    }
}

}  // namespace game
