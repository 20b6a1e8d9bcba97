#include "app/IdleFinger.h"

#include "app/PlayedLevel.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "records/RuntimeData.h"

namespace app {

void IdleFinger::Drive(long frame) {
    const engine::Vec2 centre{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
    const std::optional<PlayedLevel> level = PlayedLevel::Find();
    const game::GameState state = level ? level->runtime->GameState : game::GameState::None;
    // a press every tenth frame, each lifted in the next one, until play begins
    const bool tapping = state == game::GameState::Before || state == game::GameState::PreStart;
    engine::Input::SetPointer(tapping && frame % 10 == 0, centre);
}

}  // namespace app
