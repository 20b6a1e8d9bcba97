#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourType.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Button;
class ClipPlayer;
class FieldBinder;
class Slider;
class Text;
}  // namespace engine

namespace game {

/// A screen of the UI: showing it activates its own object.
class Screen : public engine::Behaviour {
  public:
    virtual void Show(bool state) { node().SetActive(state); }
};

/// Shown while the level waits for the first tap.
class MenuScreen : public Screen {
  public:
    engine::Ref<engine::Text> Level;
    static void Fields(engine::FieldBinder& b);
};

/// The level's labels, hand hint, enemy health bar and combo counter.
class GameScreen : public Screen {
  public:
    engine::Ref<engine::Text> Level;
    engine::Ref<engine::Animator> AnimatorHand;
    engine::Ref<engine::Slider> EnemyHealthSlider;
    engine::Ref<engine::Text> ComboText;
    /// The combo counter's font size as the UI was made: each combo's counter grows from it.
    int ComboFontSize() const { return comboFontSize_; }
    void Start() override;
    static void Fields(engine::FieldBinder& b);

  private:
    int comboFontSize_ = 0;
};

/// The hit flash: never deactivated, hidden through the opacity of its own canvas group.
class HitScreen : public Screen {
  public:
    engine::Ref<engine::ClipPlayer> HitAnimation;
    engine::Ref<engine::Node> HitImage;
    static void Fields(engine::FieldBinder& b);
};

/// A screen whose one button moves on from the level.
class NextLevelScreen : public Screen {
  public:
    engine::Ref<engine::Button> NextLevelButton;
    /// The UI object outlives every level, so the handler is attached once for the app's life.
    void Start() override;
    virtual void OnNextLevelClick() = 0;
    static void Fields(engine::FieldBinder& b);
};

/// Shown on a win; its button loads the next level.
class WinScreen : public NextLevelScreen {
  public:
    void OnNextLevelClick() override;
    static void Methods(engine::MethodTable<WinScreen>& t);
};

/// Shown on a loss; its button reloads the level.
class LoseScreen : public NextLevelScreen {
  public:
    void OnNextLevelClick() override;
    static void Methods(engine::MethodTable<LoseScreen>& t);
};

/// Developer buttons: restart, win, lose. Only debug builds show it.
class DebugScreen : public Screen {
  public:
    engine::Ref<engine::Button> RestartButton;
    engine::Ref<engine::Button> WinButton;
    engine::Ref<engine::Button> LoseButton;
    void Awake() override;
    void OnEnable() override;
    void Restart();
    void Win();
    void Lose();
    static void Fields(engine::FieldBinder& b);
    static void Methods(engine::MethodTable<DebugScreen>& t);
};

}  // namespace game
