/*
 * Keeps a polyline's points as given and converts them only when asked: to world space for
 * drawing, to the node's space for bounds. The indexed accessors share one checked lookup.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<size_t>(count < 0 ? 0 : count), Vec3(0));
}

Vec3 LineRenderer::GetPosition(int index) const {
    return At(positions_, index);
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    At(positions_, index) = position;
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<Vec3> out;
    out.reserve(positions_.size());
    for (Vec3 p : positions_) out.push_back(node().TransformPoint(p));
    return out;
}

Bounds LineRenderer::LocalBounds() const {
    // Renderer::WorldBounds() applies the node's matrix to this box, so world-space points must
    // first be taken back into the node's space or they would be transformed twice. No positions
    // gives an empty box.
    Bounds b;
    if (useWorldSpace)
        for (Vec3 p : positions_) b.Encapsulate(node().InverseTransformPoint(p));
    else
        for (Vec3 p : positions_) b.Encapsulate(p);
    return b;
}

void LineRenderer::Fields(FieldBinder& b) {
    Renderer::Fields(b);
    b.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    b.Field("startWidth", &LineRenderer::startWidth);
    b.Field("endWidth", &LineRenderer::endWidth);
    b.Field("startColor", &LineRenderer::startColor);
    b.Field("endColor", &LineRenderer::endColor);
    b.Field("positions", &LineRenderer::positions_);
}

}  // namespace engine
