#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
class FieldBinder;
}  // namespace engine

namespace game {

/// The warning of an enemy's blow as a ring that closes on the fighter's spot: opened at each commit
/// of its enemy, it shrinks from `StartScale` times its size to its size just as the blow lands,
/// through the wind-up (in game time, while the commit lasts) and then the strike clip up to `BlowAt`
/// seconds into it (in the enemy's animation time, so that a blow slowed by the fighter's attack
/// closes the ring later, when it really lands). Closed, it stays until the warning goes.
class WarningRing : public engine::Behaviour {
  public:
    engine::Ref<engine::Canvas> Ring;
    float BlowAt = 1;
    float StartScale = 3;

    void OnEnable() override;
    void LateUpdate() override;
    /// The ring's size now, as a share of its closed size.
    float Scale() const;
    static void Fields(engine::FieldBinder& b);

  private:
    bool windingUp_ = false;
    float windUp_ = 0;  // game seconds since the commit
    float clip_ = 0;    // animation seconds of the strike since the wind-up ended
    float pixelsPerUnit_ = 0;
};

}  // namespace game
