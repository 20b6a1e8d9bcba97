/*
 * Freezes the game through the engine's global time scale and sets it going again; `open_` tells
 * the two states apart and `scale_` holds the speed to go back to. Clicks arrive through the
 * listeners that `Start` attaches, while other code finds the screen through the registry, where
 * `Awake` puts it. `Update` works out afresh what the pause button and the sound label show.
 */
#include "screens/PauseScreen.h"

#include "engine/core/Audio.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/data/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "records/Helpers.h"
#include "records/RuntimeData.h"

namespace game {

PauseScreen* PauseScreen::Alive() {
    return engine::Registry::Get<PauseScreen>();
}

bool PauseScreen::GamePaused() {
    const PauseScreen* pause = Alive();
    return pause && pause->IsOpen();
}

void PauseScreen::Open() {
    if (open_) return;
    open_ = true;
    // Read before the clock stops, so a pause in slow motion at 0.3 goes back to 0.3. The early
    // return above keeps a second call from saving 0, which would leave the game frozen after
    // `Resume`.
    scale_ = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
    Overlay->SetActive(true);
    PauseButton->node().SetActive(false);
}

void PauseScreen::Resume() {
    if (!open_) return;
    open_ = false;
    engine::Time::SetTimeScale(scale_);
    Overlay->SetActive(false);
}

void PauseScreen::RestartLevel() {
    // The time scale would outlast the reload, and a level begun at 0 would stand still.
    Resume();
    Helpers::RestartLevel();
}

void PauseScreen::SwitchSound() {
    engine::Audio::SetMuted(!engine::Audio::Muted(), true);
}

void PauseScreen::Awake() {
    engine::Registry::Set<PauseScreen>(this);
}

void PauseScreen::Start() {
    // The UI object outlives every level: the handlers are attached once for the app's life.
    engine::Ref<PauseScreen> self(this);
    PauseButton->onClick.AddListener([self] {
        if (self) self->Open();
    });
    ResumeButton->onClick.AddListener([self] {
        if (self) self->Resume();
    });
    RestartButton->onClick.AddListener([self] {
        if (self) self->RestartLevel();
    });
    SoundButton->onClick.AddListener([self] {
        if (self) self->SwitchSound();
    });
}

void PauseScreen::Update() {
    const auto* runtime = engine::Registry::Get<RuntimeData>();
    const bool playing =
        runtime && (runtime->GameState == GameState::PreStart || runtime->GameState == GameState::Playing);
    // This also brings the button back after `Resume`, which leaves it hidden.
    PauseButton->node().SetActive(playing && !open_);
    SoundLabel->text = engine::Audio::Muted() ? "Sound: off" : "Sound: on";
}

void PauseScreen::OnDestroy() {
    // Destroyed while open, the screen would otherwise leave the clock at 0.
    Resume();
}

void PauseScreen::Fields(engine::FieldBinder& b) {
    b.Field("PauseButton", &PauseScreen::PauseButton);
    b.Field("Overlay", &PauseScreen::Overlay);
    b.Field("ResumeButton", &PauseScreen::ResumeButton);
    b.Field("RestartButton", &PauseScreen::RestartButton);
    b.Field("SoundButton", &PauseScreen::SoundButton);
    b.Field("SoundLabel", &PauseScreen::SoundLabel);
}

void PauseScreen::Methods(engine::MethodTable<PauseScreen>& t) {
    t.Add("Open", &PauseScreen::Open);
    t.Add("Resume", &PauseScreen::Resume);
    t.Add("RestartLevel", &PauseScreen::RestartLevel);
    t.Add("SwitchSound", &PauseScreen::SwitchSound);
}

}  // namespace game
