/*
 * Keeps the running tweens in a list that owns them and steps them on each Late call, while
 * handles only hold weak pointers.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace engine {

void TweenHandle::Kill(bool complete) {
    std::shared_ptr<Tween> tween = tween_.lock();
    if (!tween) return;
    // A handle may outlive the app or be used before the module exists, so neither is created
    // here.
    if (Tweens* tweens = App::TryCurrent() ? App::TryCurrent()->Find<Tweens>() : nullptr)
        tweens->Kill(*tween, complete);
    tween_.reset();
}

TweenHandle Tweens::Add(std::shared_ptr<Tween> tween) {
    TweenHandle handle{std::weak_ptr<Tween>(tween)};
    tweens_.push_back(std::move(tween));
    return handle;
}

void Tweens::Kill(const Tween& tween, bool complete) {
    auto it = std::find_if(tweens_.begin(), tweens_.end(), [&](auto& t) { return t.get() == &tween; });
    if (it == tweens_.end()) return;
    // Keeps the tween alive past the erase. It is off the list before Complete runs, so Complete
    // may itself add or kill tweens.
    std::shared_ptr<Tween> kept = *it;
    tweens_.erase(it);
    if (complete) kept->Complete();
}

// The snapshot shares ownership, so a tween killed during the walk can still count as playing for
// other handles until Late returns.
void Tweens::Late(float dt) {
    // A snapshot: a tween killed or added while another steps does not disturb the walk.
    auto running = tweens_;
    for (auto& tween : running) {
        bool stillListed = std::find(tweens_.begin(), tweens_.end(), tween) != tweens_.end();
        // A finished tween is removed without Complete, so its last Step has to leave the end
        // state itself.
        if (stillListed && !tween->Step(dt)) Kill(*tween, false);
    }
}

}  // namespace engine
