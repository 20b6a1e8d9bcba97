#pragma once

#include <functional>
#include <string>

namespace game {

class UI;

/// The one-time start-up that the boot scene and every level scene call.
class GameInitialization {
  public:
    /// Starts the SDKs if they are not running and makes sure the UI object exists.
    static void FullInit();
    /// The UI object, made from the settings' UI prefab when none exists (or it was destroyed).
    static UI& InitializeUi();

    /// The social SDK at a driver's creation: the app-activated event when it runs, else its
    /// initialisation with `onComplete` and a visibility callback that logs `hideLine`.
    static void StartSocialSdk(std::function<void()> onComplete, std::string hideLine);
    /// A driver's completion callback: the app-activated event, or one log line when it failed.
    static void OnSocialSdkInitialised();
};

}  // namespace game
