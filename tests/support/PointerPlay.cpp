#include "support/PointerPlay.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/core/Node.h"
#include "records/Components.h"
#include "records/RuntimeData.h"

namespace fixture {

namespace {

constexpr int kPatience = 1200;  // frames, 20 s: longer than any reload, flight or attack

bool Playing(GameWorld& w) {
    return w.runtime().GameState == game::GameState::Playing;
}

template <class Component>
bool FighterHas(GameWorld& w) {
    return w.world().Has<Component>(w.playerEntity());
}

// From the launch to the end of the flight back, whatever flags the orbit has taken over meanwhile.
bool Attacking(GameWorld& w) {
    return FighterHas<game::AttackFlag>(w) || FighterHas<game::MoveFlag>(w) ||
           FighterHas<game::MoveToPreAttackPointFlag>(w);
}

// The thumb stays on the stick, still, so that no lifted finger launches an attack unasked.
template <class Done>
void RestThumbUntil(GameWorld& w, Done done, const char* what) {
    w.Joystick({0, 0});
    for (int i = 0; i < kPatience && !done(); ++i) w.Frame();
    if (!done()) throw std::runtime_error(std::string("pointer play: ") + what);
}

game::Point& FirstShownPoint(GameWorld& w) {
    for (auto& point : w.runtime().CurrentEnemy->Points)
        if (point->View->ActiveInHierarchy()) return *point;
    throw std::runtime_error("pointer play: the current enemy shows no marker");
}

// How far above the aim line the point stands, where the line passes it.
float HeightAboveAim(GameWorld& w, const game::Point& point) {
    const engine::Node& aim = *w.player().AimPoint;
    engine::Vec3 toPoint = point.Target->Position() - aim.Position();
    engine::Vec3 passing = aim.Position() + aim.Forward() * glm::dot(toPoint, aim.Forward());
    return point.Target->Position().y - passing.y;
}

game::Point* Held(GameWorld& w) {
    if (!FighterHas<game::SetPointFlag>(w)) return nullptr;
    return w.world().AddOrGet<game::SetPointFlag>(w.playerEntity()).point.Get();
}

}  // namespace

void PrintTo(const StrikeMade& strike, std::ostream* out) {
    *out << "enemy " << strike.enemy << ' ' << game::PointTypeNames().at(static_cast<size_t>(strike.point));
}

void PlayToPlayingThumbOnStick(GameWorld& w) {
    w.Frame();  // Before is applied
    w.Tap();    // the start tap: the intro begins
    RestThumbUntil(
        w, [&] { return Playing(w) && FighterHas<game::PolarCoordinates>(w); },
        "the level did not reach Playing with the orbit taken up");
}

StrikeMade AimAndStrikeNextPoint(GameWorld& w) {
    RestThumbUntil(
        w, [&] { return !Playing(w) || (FighterHas<game::Controllabe>(w) && !Attacking(w)); },
        "the fighter never came back under control");
    if (!Playing(w)) throw std::runtime_error("pointer play: the level ended before the next attack");
    game::Point& target = FirstShownPoint(w);
    StrikeMade made{w.runtime().IndexEnemy, target.PointType};
    for (int i = 0; i < kPatience && !Attacking(w); ++i) {
        if (Held(w) == &target) {
            w.Release();  // should the aim slip off in this frame, the thumb comes back to steer
        } else {
            // Gently near the point, so that the glide does not carry the aim past it.
            w.Joystick({0, std::clamp(HeightAboveAim(w, target) * 2, -1.0f, 1.0f)});
        }
        w.Frame();
    }
    if (!Attacking(w)) throw std::runtime_error("pointer play: the attack never launched");
    if (game::Point* struck = Held(w)) made.point = struck->PointType;
    RestThumbUntil(
        w, [&] { return !Playing(w) || !Attacking(w); }, "the attack never ended");
    return made;
}

}  // namespace fixture
