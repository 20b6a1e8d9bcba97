#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class EventDispatcher;
class FieldBinder;
class Joystick;
class Node;
}  // namespace engine

namespace game {

class GameScreen;
class HitScreen;
class LoseScreen;
class MenuScreen;
class WinScreen;

/// The one UI object: made once from its prefab, it survives every scene load.
class UI : public engine::Behaviour {
  public:
    engine::Ref<game::MenuScreen> MenuScreen;
    engine::Ref<game::GameScreen> GameScreen;
    engine::Ref<game::WinScreen> WinScreen;
    engine::Ref<game::HitScreen> HitScreen;
    engine::Ref<game::LoseScreen> LoseScreen;
    engine::Ref<engine::EventDispatcher> EventSystem;
    engine::Ref<engine::Joystick> Joystick;
    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<engine::Node> VignetteView;

    /// The registered UI object, or null when none was registered or the engine has destroyed it
    /// (the registry forgets a destroyed object, also one that never woke).
    static UI* Alive();

    /// Hides every screen, the combo counter and the hit flash.
    void CloseAll();

    void Start() override;

    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
