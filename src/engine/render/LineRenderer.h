#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class FieldBinder;

/// A polyline drawn as a camera-facing strip through its positions, in world space or (with
/// `useWorldSpace` off) in the node's space.
class LineRenderer : public Renderer {
  public:
    LineRenderer() : Renderer(Kind::Line) {}
    static void Fields(FieldBinder& b);
    bool useWorldSpace = true;
    /// Strip width in world units at the first and the last position, blended along the line.
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Grows (with zero positions) or shrinks the position list; negative counts as 0.
    void SetPositionCount(int count);
    /// Position `index`; an index outside [0, positionCount) throws SceneError.
    Vec3 GetPosition(int index) const;
    /// Sets position `index`; an index outside [0, positionCount) throws SceneError.
    void SetPosition(int index, Vec3 position);
    /// Replaces the whole list (the count follows it).
    void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
    const std::vector<Vec3>& Positions() const { return positions_; }
    /// The positions in world space, as the backend draws them.
    std::vector<Vec3> WorldPositions() const;

    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color color) { startColor = endColor = color; }

    Bounds LocalBounds() const override;

  private:
    std::vector<Vec3> positions_;
};

}  // namespace engine
