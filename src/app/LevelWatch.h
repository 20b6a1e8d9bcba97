#pragma once

#include <string>
#include <vector>

#include "app/PlayedLevel.h"
#include "engine/core/Object.h"
#include "records/GameState.h"

namespace engine {
class Collider;
}
namespace game {
class CutPart;
class EnemyActor;
}  // namespace game

namespace app {

/// What a level came to, over every attempt at it.
struct LevelTally {
    int level = 0;  // the game's level number, from 1
    std::string scene;
    float seconds = 0;  // game time in play (state Playing)
    int strikes = 0;    // the fighter's strikes that landed
    int severed = 0;    // enemy parts cut off
    int dodges = 0;     // enemy strikes the fighter came through
    int deaths = 0;
};

/// Watches the game frame by frame for the end of each level and what happened in it, reading
/// components and scene objects only: a strike is the fighter's flight back from a point it struck, a
/// severed part a cut piece of an enemy, a dodge an enemy strike that is over while the fighter lives.
class LevelWatch {
  public:
    enum class Event { None, Won, Lost };
    /// Looks at the game after a frame of `dt` seconds of game time.
    Event Watch(float dt);
    /// The level watched since the last Next(); empty (level 0) before one has been seen.
    const LevelTally& Tally() const { return tally_; }
    /// Starts a fresh tally with the next level that opens.
    void Next();

  private:
    struct EnemyWatch {
        engine::Ref<game::EnemyActor> actor;
        std::vector<engine::Ref<engine::Collider>> volumes;  // its deadly volumes
        bool windingUp = false;
        bool striking = false;
        bool sawVolumeLive = false;
        float strikeStarted = 0;
    };
    void BeginAttempt(const PlayedLevel& level);
    void WatchFighter(const PlayedLevel& level);
    void WatchEnemies(const PlayedLevel& level);
    int SeveredNow() const;

    LevelTally tally_;
    game::GameState lastState_ = game::GameState::None;
    bool inAttempt_ = false;
    bool atStart_ = false;
    float clock_ = 0;  // game time of this attempt
    int severedBefore_ = 0;
    bool flyingBack_ = false;
    bool dead_ = false;
    std::vector<engine::Ref<game::CutPart>> parts_;
    std::vector<EnemyWatch> enemies_;
};

}  // namespace app
