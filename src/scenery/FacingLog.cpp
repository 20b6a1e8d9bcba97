#include "scenery/FacingLog.h"

#include <glm/geometric.hpp>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"

namespace game {

namespace {
constexpr float kSamePlace = 0.00001f;
}

void FacingLog::Update() {
    if (!target) return;
    engine::Vec3 offset = target->Position() - node().Position();
    float distance = glm::length(offset);
    engine::Vec3 direction = distance > kSamePlace ? offset / distance : engine::Vec3(0);
    engine::Log::Line(engine::ToText(glm::dot(direction, node().Forward())));
}

void FacingLog::Fields(engine::FieldBinder& b) {
    b.Field("target", &FacingLog::target);
}

}  // namespace game
