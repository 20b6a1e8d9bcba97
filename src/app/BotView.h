#pragma once

#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "records/GameState.h"
#include "records/PlayerComponents.h"

namespace game {
class EnemyActor;
class Point;
}  // namespace game

namespace app {

/// An attack point of the enemy being fought, as the bot sees it.
struct SeenPoint {
    engine::Ref<game::Point> point;
    bool head = false;
    bool markerShown = false;  // its marker is up: it may be struck now
    engine::Vec3 position{0};  // the spot struck
    engine::Vec3 facing{0};    // the way it faces (unit)
};

/// A deadly volume of an enemy: where it is, how far it reaches, whether it kills now.
struct SeenVolume {
    engine::Vec3 centre{0};
    float reach = 0;
    bool live = false;
};

/// The enemy being fought: its points and its strike.
struct SeenEnemy {
    engine::Ref<game::EnemyActor> actor;
    bool engaged = false;             // fights back
    std::optional<float> reloadLeft;  // seconds before it may turn on the fighter again
    bool committed = false;           // turned on the fighter and winding up, or about to strike
    std::optional<float> windUpLeft;  // seconds, while the wind-up runs
    std::vector<SeenPoint> points;
    std::vector<SeenVolume> volumes;
};

/// The fighter: what it may do now and where it is.
struct SeenFighter {
    bool steerable = false;  // the finger moves it on its orbit
    bool attacking = false;  // its own attack runs
    bool pointChosen = false;
    bool comboOpen = false;
    bool dead = false;
    std::optional<game::PolarCoordinates> orbit;
    engine::Vec3 position{0};  // the root's, which the enemies' strike bands read
    float reach = 0;           // of its own volume, around `volumeCentre`
    engine::Vec3 volumeCentre{0};
    // The aim node relative to the root (the root's frame), for aims from other spots on the orbit.
    engine::Vec3 aimOffset{0};
    engine::Vec3 aimForward{0, 0, 1};
};

/// What the bot sees when it looks at the game after a frame: what a person sees on the screen, read
/// from the scene and the components without changing anything.
struct BotView {
    bool inLevel = false;
    game::GameState state = game::GameState::None;
    /// The middle of the visible win or loss screen's button, in screen pixels.
    std::optional<engine::Vec2> nextButton;
    SeenFighter fighter;
    SeenEnemy enemy;
    // Settings the bot plans with.
    float dotAttack = 0.8f;
    float dot2Attack = 0.25f;
    float orbitSpeed = 10;  // world units a second at full deflection
    // The joystick: pixels of travel for a full deflection.
    float stickRange = 100;

    static BotView Look();
};

}  // namespace app
