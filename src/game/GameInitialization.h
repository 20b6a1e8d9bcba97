#pragma once

namespace game {

class UI;

/// The one-time start-up that the boot scene and every level scene call.
class GameInitialization {
  public:
    /// Starts the SDKs if they are not running and makes sure the UI object exists.
    static void FullInit();
    /// The UI object, made from the settings' UI prefab when none exists (or it was destroyed).
    static UI& InitializeUi();
};

}  // namespace game
