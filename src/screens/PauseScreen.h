#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourType.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class FieldBinder;
class Node;
class Text;
}  // namespace engine

namespace game {

/// The pause: a button on the game screen while the level plays, and an overlay that holds the game
/// still until a tap on one of its buttons: Resume, Restart level, Sound on/off. The window opens it
/// too, when it loses the focus and on the back key; coming back to the window does not resume.
class PauseScreen : public engine::Behaviour {
  public:
    engine::Ref<engine::Button> PauseButton;
    engine::Ref<engine::Node> Overlay;
    engine::Ref<engine::Button> ResumeButton;
    engine::Ref<engine::Button> RestartButton;
    engine::Ref<engine::Button> SoundButton;
    engine::Ref<engine::Text> SoundLabel;

    /// The pause screen of the UI alive now, or null.
    static PauseScreen* Alive();
    /// Whether the game stands still for the overlay (the gameplay skips its frames meanwhile).
    static bool GamePaused();

    bool IsOpen() const { return open_; }
    /// Stops the game's clock and shows the overlay; nothing when it is open already.
    void Open();
    /// Hides the overlay and gives the clock back its scale from before the pause.
    void Resume();
    /// Resumes and loads the level playing afresh.
    void RestartLevel();
    /// Switches the sound off or on and keeps the choice (the M key's setting).
    void SwitchSound();

    void Awake() override;
    void Start() override;
    /// The pause button shows only while the level plays and the overlay is closed; the sound
    /// button's label follows the setting, which the M key changes too.
    void Update() override;
    void OnDestroy() override;

    static void Fields(engine::FieldBinder& b);
    static void Methods(engine::MethodTable<PauseScreen>& t);

  private:
    bool open_ = false;
    float scale_ = 1;
};

}  // namespace game
