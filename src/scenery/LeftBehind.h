#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {
class FieldBinder;
class Node;
}  // namespace engine

namespace game {

/// An effect carried by the fighter that the fight leaves behind in the air (the strike's blade once
/// its combo window closes) shrinks away over `Seconds` once it is no longer carried, and hides; shown
/// again, it is carried again where it was first carried, so that it follows the fighter.
class LeftBehind : public engine::Behaviour {
  public:
    float Seconds = 0.25f;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    static void Fields(engine::FieldBinder& b);

  private:
    float left_ = 0;  // seconds since it was let go; below 0 while carried
    engine::Vec3 scale_{1};
    engine::Ref<engine::Node> carrier_;
    engine::Vec3 carried_{0};  // its place on the carrier
};

}  // namespace game
