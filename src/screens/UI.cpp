/*
 * Looks after the UI object that is shared by all levels: how it is found, how it outlives a scene
 * load and how it is cleared. Callers should test `Alive` for null before they use it.
 */
#include "screens/UI.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/data/FieldBinder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventDispatcher.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "screens/Screens.h"

namespace game {

UI* UI::Alive() {
    return engine::Registry::Get<UI>();
}

void UI::CloseAll() {
    MenuScreen->Show(false);
    GameScreen->Show(false);
    WinScreen->Show(false);
    LoseScreen->Show(false);
    // Switched off by itself, as its own active state would otherwise bring it back with the game
    // screen.
    GameScreen->ComboText->node().SetActive(false);
    // The flash is hidden by opacity, so its object stays active.
    engine::Ref<engine::CanvasGroup>(HitScreen->node().Get<engine::CanvasGroup>())->alpha = 0;
}

void UI::Start() {
    engine::App::Current().Scenes().DontDestroyOnLoad(node());
    // Only one input dispatcher is ever active.
    engine::EventDispatcher* current = engine::EventDispatcher::Current();
    // Ours stays on if there is no current dispatcher or if it is the current one; beside another
    // it goes off.
    EventSystem->node().SetActive(!current || current == EventSystem.Get());
}

void UI::Fields(engine::FieldBinder& b) {
    b.Field("MenuScreen", &UI::MenuScreen);
    b.Field("GameScreen", &UI::GameScreen);
    b.Field("WinScreen", &UI::WinScreen);
    b.Field("HitScreen", &UI::HitScreen);
    b.Field("LoseScreen", &UI::LoseScreen);
    b.Field("EventSystem", &UI::EventSystem);
    b.Field("Joystick", &UI::Joystick);
    b.Field("CanvasGroup", &UI::CanvasGroup);
    b.Field("VignetteView", &UI::VignetteView);
}

}  // namespace game
