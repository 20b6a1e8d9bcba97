/*
 * Takes the boot scene from SDK start-up in Awake, through published settings and the UI object in
 * Start, to loading the current level one frame later.
 */
#include "game/Boot.h"

#include "engine/core/App.h"
#include "engine/core/Registry.h"
#include "game/GameInitialization.h"
#include "records/Levels.h"
#include "records/StaticData.h"
#include "records/StaticDataField.h"

namespace game {

void Boot::Awake() {
    engine::Ref<Boot> self(this);  // the SDK may answer after this object is gone
    GameInitialization::StartSocialSdk(
        [self] {
            if (self) self->InitCallback();
        },
        "Hide: x");
}

void Boot::InitCallback() {
    GameInitialization::OnSocialSdkInitialised();
}

void Boot::Start() {
    // Must come before FullInit: InitializeUi reads the settings from the registry and throws if
    // it has to make the UI without them.
    engine::Registry::Set<game::StaticData>(StaticData);
    GameInitialization::FullInit();
    bool waited = false;
    engine::App::Current().StartRoutine(*this, [waited]() mutable {
        // Returning true keeps the routine going; `mutable` lets the lambda remember the flag, so
        // the second call loads the level and returns false to end.
        if (!waited) return waited = true;  // exactly one frame
        Levels::LoadCurrent();
        return false;
    });
}

void Boot::Fields(engine::FieldBinder& b) {
    b.Field("StaticData", &Boot::StaticData);
}

}  // namespace game
