/*
 * Wires the screens' buttons to what they do and binds the screens' fields by name. Win and loss
 * share one click handler, attached in the base class, that ends in a different `Levels` call for
 * each. The debug buttons change no game state themselves: they ask for a restart or put an event
 * into the level's world, for the game's own rules to pick up.
 */
#include "screens/Screens.h"

#include "ecs/World.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/data/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "records/GameFlow.h"
#include "records/Helpers.h"
#include "records/Levels.h"
#include "records/PlayerComponents.h"
#include "records/RuntimeData.h"

namespace game {

void MenuScreen::Fields(engine::FieldBinder& b) {
    b.Field("Level", &MenuScreen::Level);
}

void GameScreen::Start() {
    // The UI object outlives every level, and the counter's own size grows with each combo.
    if (ComboText) comboFontSize_ = ComboText->fontSize;
}

void GameScreen::Fields(engine::FieldBinder& b) {
    b.Field("Level", &GameScreen::Level);
    b.Field("AnimatorHand", &GameScreen::AnimatorHand);
    b.Field("EnemyHealthSlider", &GameScreen::EnemyHealthSlider);
    b.Field("ComboText", &GameScreen::ComboText);
}

void HitScreen::Fields(engine::FieldBinder& b) {
    b.Field("HitAnimation", &HitScreen::HitAnimation);
    b.Field("HitImage", &HitScreen::HitImage);
}

void NextLevelScreen::Start() {
    // The listener keeps a reference that tests false once the screen is destroyed, so a late
    // click does nothing. The call is virtual: the same listener loads the current level on a win
    // and restarts it on a loss.
    engine::Ref<NextLevelScreen> self(this);
    NextLevelButton->onClick.AddListener([self] {
        if (self) self->OnNextLevelClick();
    });
}

void NextLevelScreen::Fields(engine::FieldBinder& b) {
    b.Field("NextLevelButton", &NextLevelScreen::NextLevelButton);
}

void WinScreen::OnNextLevelClick() {
    Levels::LoadCurrent();
}

void WinScreen::Methods(engine::MethodTable<WinScreen>& t) {
    t.Add("OnNextLevelClick", &WinScreen::OnNextLevelClick);
}

void LoseScreen::OnNextLevelClick() {
    Levels::RestartLevel();
}

void LoseScreen::Methods(engine::MethodTable<LoseScreen>& t) {
    t.Add("OnNextLevelClick", &LoseScreen::OnNextLevelClick);
}

void DebugScreen::Awake() {
#ifdef NDEBUG
    // `NDEBUG` marks a release build, where the object switches itself off as it wakes.
    node().SetActive(false);
#endif
}

void DebugScreen::OnEnable() {
    // This runs at each activation, not once as `Start` does. Without the clearing, a screen shown
    // twice would have two listeners on each button, and one click on Win would raise two events.
    RestartButton->onClick.RemoveAllListeners();
    WinButton->onClick.RemoveAllListeners();
    LoseButton->onClick.RemoveAllListeners();
    engine::Ref<DebugScreen> self(this);
    RestartButton->onClick.AddListener([self] {
        if (self) self->Restart();
    });
    WinButton->onClick.AddListener([self] {
        if (self) self->Win();
    });
    LoseButton->onClick.AddListener([self] {
        if (self) self->Lose();
    });
}

void DebugScreen::Restart() {
    Helpers::RestartLevel();
}

void DebugScreen::Win() {
    ecs::World& world = Helpers::LevelWorld("the debug screen's Win");
    // A win belongs to no actor, so its event gets a new entity of its own.
    world.AddOrGet<WinEvent>(world.NewEntity());
}

// Raised on the fighter's entity, where the loss handling looks for it.
void DebugScreen::Lose() {
    ecs::World& world = Helpers::LevelWorld("the debug screen's Lose");
    auto& fighters = world.GetFilter<ecs::Inc<PlayerRef>>();
    // With no fighter in the level there is no entity to carry the loss, and the press does
    // nothing.
    if (fighters.Empty()) return;
    world.AddOrGet<LoseEvent>(fighters.GetEntity(0));
}

void DebugScreen::Fields(engine::FieldBinder& b) {
    b.Field("RestartButton", &DebugScreen::RestartButton);
    b.Field("WinButton", &DebugScreen::WinButton);
    b.Field("LoseButton", &DebugScreen::LoseButton);
}

void DebugScreen::Methods(engine::MethodTable<DebugScreen>& t) {
    t.Add("Restart", &DebugScreen::Restart);
    t.Add("Win", &DebugScreen::Win);
    t.Add("Lose", &DebugScreen::Lose);
}

}  // namespace game
