#include "attack/DelaySystem.h"

#include "engine/core/Time.h"

namespace game {

void DelaySystem::Run() {
    for (auto [entity, delay] : *_filter) {
        delay.time -= engine::Time::DeltaTime();
        if (delay.time < 0)
            _world->Del<Delay>(entity);  // tested after the count-down: a Delay of 0 goes at once
    }
}

}  // namespace game
