#include "game/GameInitialization.h"

#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/data/Prefabs.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/SocialSdk.h"
#include "game/StaticData.h"
#include "game/ui/UI.h"

namespace game {

void GameInitialization::FullInit() {
    if (!engine::SocialSdk::IsInitialized())
        engine::SocialSdk::Init([] { engine::SocialSdk::ActivateApp(); });
    engine::AnalyticsSdk::Initialize();
    InitializeUi();
}

UI& GameInitialization::InitializeUi() {
    auto* settings = engine::Registry::Get<StaticData>();
    // The registry holds a plain pointer; whether the engine destroyed the object is asked of UI itself.
    if (UI* ui = UI::Alive()) return *ui;
    if (!settings || settings->UI.empty()) throw engine::SceneError("the settings record names no UI prefab");
    engine::Node& node = engine::Prefabs::Instantiate(settings->UI);
    UI* ui = node.Get<UI>();
    if (!ui) throw engine::SceneError("the UI prefab '" + settings->UI + "' has no UI behaviour on its root");
    return *engine::Registry::Set<UI>(ui);
}

}  // namespace game
