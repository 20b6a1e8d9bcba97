#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "actors/PointType.h"
#include "ecs/World.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/data/RecordValue.h"
#include "engine/math/Types.h"
#include "records/GameState.h"
#include "records/StaticData.h"

namespace game {
class EnemyActor;
class Game;
class MonoEntity;
class Player;
class Point;
class UI;
struct PolarCoordinates;
struct RuntimeData;
struct SceneData;
}  // namespace game

namespace glm {
/// Test failures show positions as (x, y, z).
inline void PrintTo(const vec3& v, std::ostream* out) {
    *out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
}  // namespace glm

namespace fixture {

/// One attack point of an enemy in a test level. Every point has a skinned limb that strikes sever, a
/// marker sphere, a stump shown at its death and a push on the enemy's puppet; the rest is optional.
struct PointPlan {
    game::PointType type = game::PointType::Foot;
    float health = 1;
    bool tinted = false;     // a renderer tinted by health ("render")
    bool cover = false;      // a breakable cover with two shards ("LockView")
    bool loosePart = false;  // a loose part that hits release ("DistortionObject")
};

/// One enemy of a test level: its points, in authored order, and whether it starts moving.
struct EnemyPlan {
    std::vector<PointPlan> points;
    bool move = false;
};

/// A scene object marked up for conversion: its component list and options. It is placed last in the
/// scene, after the level driver, or first, before everything else.
struct ConvertedPlan {
    std::string name = "Gate";
    std::vector<engine::RecordValue> components;
    bool destroyObject = false;
    bool destroyComponent = false;
    bool first = false;
};

/// A level built in code: "a fighter and one enemy with a foot and a head". Describe it, then Build
/// it into a scene (the fixture registers and loads that scene). The level has a ground whose top is
/// at y = 0; enemy i stands at (0, 0, 10 + 20 i) facing +z, point j of it at (0, 1 + j, 0) in the
/// enemy's frame, and the fighter starts on the first enemy's start point, (0, 2, 16), facing it.
class LevelBuilder {
  public:
    LevelBuilder& Enemy(std::vector<game::PointType> points, bool move = false);
    LevelBuilder& Enemy(EnemyPlan enemy);
    /// A scene object whose component list becomes an entity when it starts.
    LevelBuilder& Converted(ConvertedPlan object);
    /// Leaves the level driver out, as a scene whose `Game` object was lost would.
    LevelBuilder& WithoutDriver();
    /// A change made to the built level before anything in it wakes (a start point moved, a reference
    /// cleared), as a hand edit of a level file would make it.
    LevelBuilder& Edit(std::function<void(engine::Scene&, game::Game&)> edit);
    /// Builds the fighter, the enemies, the cameras and the level driver into the scene being loaded.
    void Build(std::shared_ptr<game::StaticData> settings) const;

    std::vector<EnemyPlan> enemies;
    std::vector<ConvertedPlan> converted;
    bool driver = true;
    std::function<void(engine::Scene&, game::Game&)> edit;
};

/// An app with a private prefs folder, the game's types registered and a UI object with every widget
/// that survives loads, as the boot would leave it. Levels load in code; frames step by 1/60 s.
class GameWorld {
    // Made first: a new app starts the engine's services afresh, the log sink among them.
    std::unique_ptr<engine::App> app_ = std::make_unique<engine::App>();

  public:
    GameWorld();
    ~GameWorld();

    /// Registers `builder`'s level as scene `name` (and in the build list), loads it at once.
    void LoadLevel(const LevelBuilder& builder, const std::string& name = "Level");
    /// Registers `builder`'s level as scene `name` without loading it.
    void AddLevel(const LevelBuilder& builder, const std::string& name);
    void Frame(int count = 1);
    /// One frame of `seconds` (the app plays at most a third of a second in one frame).
    void Frame(float seconds);
    /// A press in one frame and a release in the next, at the screen's centre.
    void Tap();
    void SetPointer(bool down, engine::Vec2 position = {640, 360});
    /// The finger on the joystick, deflected by `direction` (x right, y up; length 1 is full) from the
    /// next frame on. A finger not yet on the joystick first lands on the screen's centre, which takes
    /// one frame with no deflection.
    void Joystick(engine::Vec2 direction);
    /// The finger lifts in the next frame.
    void Release();
    /// From a freshly loaded level: taps through Before and the intro and runs until the state is
    /// Playing and the fighter has taken up its orbit (the finger is then up). Throws if it never is.
    void PlayToPlaying();
    /// Puts the fighter on an orbit around `centre` (angle in degrees, height above the centre, the
    /// scene's height limits) at its orbit point, facing the centre.
    game::PolarCoordinates& PlaceOnOrbit(engine::Vec3 centre, float radius, float angle, float height);

    engine::App& app() { return *app_; }
    game::Game& game();
    ecs::World& world();
    game::Player& player();
    game::EnemyActor& enemy(size_t index);
    /// The enemies of the loaded scene in scene order, with or without a level driver.
    std::vector<game::EnemyActor*> sceneEnemies();
    game::Point& point(size_t enemy, size_t point);
    game::UI& ui() { return *ui_; }
    game::RuntimeData& runtime();
    ecs::Entity playerEntity();
    /// The converted objects of the loaded scene, in scene order (their names change once converted).
    std::vector<game::MonoEntity*> converted();
    /// Makes the UI object again, as the boot would (after a test destroyed it).
    game::UI& MakeUi();

    /// Lands the fighter's strike on a point, as the attack chain does: `HitEvent` (the settings'
    /// damage unless given) and `AttackInProgress` on the enemy's entity. The next frame resolves it.
    void Strike(size_t enemy, size_t point);
    void Strike(size_t enemy, size_t point, float damage);
    /// Requests a game state; it is applied in the next frame.
    void RequestState(game::GameState state);
    /// Puts the fighter's root at `position` and the level's record of where the fighter is.
    void PlaceFighter(engine::Vec3 position);
    /// Moves the level's live virtual camera to this pose and runs a frame, after which the main camera
    /// stands there too.
    void AimMainCamera(engine::Vec3 position, engine::Quat rotation);

    std::shared_ptr<game::StaticData> settings = std::make_shared<game::StaticData>();
    engine::LogCapture log;

  private:
    std::filesystem::path prefsDir_;
    game::UI* ui_ = nullptr;
};

/// Straight-line flight curves (progress is the share of the way) for the flights and the dash.
void UseLinearFlights(game::StaticData& settings);

/// Settings under which the aim never chooses a point (no alignment exceeds 1), so that a lifted
/// finger never launches an attack: for tests of steering, flights and states alone.
void NeverChoosePoints(game::StaticData& settings);

/// The UI object with every widget, built in code under a node named "UI".
game::UI& BuildUi();

}  // namespace fixture
