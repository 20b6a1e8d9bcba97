#include "game/Boot.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/sdk/SocialSdk.h"
#include "game/GameInitialization.h"
#include "game/Levels.h"
#include "game/StaticData.h"
#include "game/StaticDataField.h"

namespace game {

void Boot::Awake() {
    if (engine::SocialSdk::IsInitialized()) {
        engine::SocialSdk::ActivateApp();
        return;
    }
    engine::Ref<Boot> self(this);  // the SDK may answer after this object is gone
    engine::SocialSdk::Init(
        [self] {
            if (self) self.Get()->InitCallback();
        },
        [](bool) { engine::Log::Line("Hide: x"); });
}

void Boot::InitCallback() {
    if (engine::SocialSdk::IsInitialized())
        engine::SocialSdk::ActivateApp();
    else
        engine::Log::Line("Failed to initialise the social SDK");
}

void Boot::Start() {
    engine::Registry::Set<game::StaticData>(StaticData.get());
    GameInitialization::FullInit();
    bool waited = false;
    engine::App::Current().StartRoutine(*this, [waited]() mutable {
        if (!waited) return waited = true;  // exactly one frame
        Levels::LoadCurrent();
        return false;
    });
}

void Boot::Fields(engine::FieldBinder& b) {
    b.Field("StaticData", &Boot::StaticData);
}

}  // namespace game
