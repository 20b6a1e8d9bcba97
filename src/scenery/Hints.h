#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class FieldBinder;
class Node;
class Text;
}  // namespace engine

namespace game {

struct RuntimeData;
class EnemyActor;
class Point;

/// The lines that tell a player what to do and what happened, on the UI that outlives the levels:
/// "tap to play" through the intro, the first level's lesson until the first strike lands, the
/// level's label hidden under the title, the cleared level on the win screen, and the combo counter
/// fading out a moment after its combo ends.
class Hints : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> Intro;
    engine::Ref<engine::Text> Lesson;
    engine::Ref<engine::Node> Level;     // the level's label, which the title shows on its own
    engine::Ref<engine::Text> WinTitle;  // written "Level {0} cleared"
    engine::Ref<engine::Text> Combo;
    float ComboHold = 0.6f;  // seconds the counter stays after its combo ends
    float ComboFade = 0.4f;  // seconds it then takes to fade out

    void LateUpdate() override;
    static void Fields(engine::FieldBinder& b);

  private:
    void FadeCombo(const RuntimeData& runtime);
    bool Struck(const RuntimeData& runtime);

    bool lessonOver_ = false;
    // The points on the enemy being fought, found once per enemy rather than every frame.
    engine::Ref<EnemyActor> pointsOf_;
    std::vector<engine::Ref<Point>> points_;
    float sinceCombo_ = 0;
};

}  // namespace game
