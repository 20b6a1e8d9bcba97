#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {
class FieldBinder;
class Node;
}  // namespace engine

namespace game {

class Cullable;

/// Finds, every frame, the scenery that stands between the main camera and the objects that must stay
/// visible (and, optionally, the spot under the pointer), and tells each piece whether it is in the way.
class CullingManager : public engine::Behaviour {
  public:
    /// Height added to each important position for the far end of the test capsule, in world units.
    float m_occlusionCapsuleHeight = 0;
    float m_occlusionCapsuleRadius = 1;
    std::vector<engine::Ref<engine::Node>> m_importantObjects;
    bool m_includeMouse = false;
    /// The layers that can block the view and that the pointer ray tests.
    int m_layerMask = 0;
    /// The scenery found in the way in the previous frame.
    std::vector<engine::Ref<Cullable>> m_occludingObjects;

    /// Without a main camera the frame is skipped and every piece stays as it was.
    void Update() override;

    /// The world positions of the important objects in list order, then the scenery point under the
    /// pointer (within 100 units) when asked for and not already listed.
    std::vector<engine::Vec3> FindImportantPositions() const;
    /// The pieces whose volumes overlap a capsule from any of `importantPositions` to the camera, each
    /// once, in the order found; volumes without a Cullable are passed over.
    std::vector<engine::Ref<Cullable>> FindOccludingObjects(
        const std::vector<engine::Vec3>& importantPositions) const;
    /// Switches on the new blockers and off those no longer in the way, then keeps `newList`.
    void SetOccludingObjects(std::vector<engine::Ref<Cullable>> newList);

    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
