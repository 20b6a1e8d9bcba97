/*
 * Brings up the SDKs and the UI object for both scene drivers, checking what already runs or
 * exists so that a later scene can repeat the calls.
 */
#include "game/GameInitialization.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/data/Prefabs.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/SocialSdk.h"
#include "records/StaticData.h"
#include "screens/UI.h"

namespace game {

void GameInitialization::FullInit() {
    if (!engine::SocialSdk::IsInitialized())
        engine::SocialSdk::Init([] { engine::SocialSdk::ActivateApp(); });
    engine::AnalyticsSdk::Initialize();
    InitializeUi();
}

UI& GameInitialization::InitializeUi() {
    auto* settings = engine::Registry::Get<StaticData>();
    // A living UI object is returned before the settings are checked, so they matter only when one
    // must be made.
    if (UI* ui = UI::Alive()) return *ui;
    if (!settings || settings->UI.empty()) throw engine::SceneError("the settings record names no UI prefab");
    engine::Node& node = engine::Prefabs::Instantiate(settings->UI);
    UI* ui = node.Get<UI>();
    if (!ui) throw engine::SceneError("the UI prefab '" + settings->UI + "' has no UI behaviour on its root");
    // Publishing it lets Game::Awake fetch the UI from the registry for injection right after
    // FullInit.
    return *engine::Registry::Set<UI>(ui);
}

// With the SDK already running, `onComplete` is dropped uncalled, since the activation it would
// lead to is done here.
void GameInitialization::StartSocialSdk(std::function<void()> onComplete, std::string hideLine) {
    if (engine::SocialSdk::IsInitialized()) {
        engine::SocialSdk::ActivateApp();
        return;
    }
    // The line is captured by copy because the callback outlives this call; it is logged whichever
    // flag arrives.
    engine::SocialSdk::Init(std::move(onComplete), [hideLine](bool) { engine::Log::Line(hideLine); });
}

void GameInitialization::OnSocialSdkInitialised() {
    if (engine::SocialSdk::IsInitialized())
        engine::SocialSdk::ActivateApp();
    else
        engine::Log::Line("Failed to initialise the social SDK");
}

}  // namespace game
