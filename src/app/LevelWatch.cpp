/*
 * Works out from the game's state, one frame at a time, how each level goes. Watch() finds the
 * level, begins an attempt when one opens, updates the tally and reports a win or a loss in the
 * frame where it first shows. What it counts are changes between two frames, so it has to be
 * called after every frame. An attempt's own state is reset by BeginAttempt(), while the tally
 * lives on over retries until Next() clears it.
 */
#include "app/LevelWatch.h"

#include "actors/BodyParts.h"
#include "actors/EnemyActor.h"
#include "ecs/World.h"
#include "enemies/HitCollider.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "records/Components.h"
#include "records/RuntimeData.h"
#include "records/SceneData.h"

namespace app {

namespace {

// A strike whose volumes never show is taken as over after this long (seconds).
constexpr float kLongestStrike = 3;

bool Ended(game::GameState state) {
    return state == game::GameState::Win || state == game::GameState::Lose;
}

}  // namespace

LevelWatch::Event LevelWatch::Watch(float dt) {
    const std::optional<PlayedLevel> level = PlayedLevel::Find();
    // Without a level nothing is reset, so an attempt carries on over frames in which none is
    // found.
    if (!level) return Event::None;
    const game::GameState state = level->runtime->GameState;
    const bool atStart = state == game::GameState::None || state == game::GameState::Before;
    // a level that opens, or opens again after a loss; never one still showing how it ended
    if (!Ended(state) && (!inAttempt_ || (atStart && !atStart_))) BeginAttempt(*level);
    atStart_ = atStart;
    if (!inAttempt_) return Event::None;

    // The clock runs in every state and times the enemies' strikes; the tally's seconds count only
    // play itself.
    clock_ += dt;
    if (state == game::GameState::Playing) tally_.seconds += dt;
    // The fighter goes first: WatchEnemies() reads dead_ and must know of a death in this same
    // frame, or the deadly strike could count as a dodge.
    WatchFighter(*level);
    WatchEnemies(*level);
    tally_.severed = severedBefore_ + SeveredNow();

    Event event = Event::None;
    // Comparing with the last state reports an ending once, however long its screen stays up.
    if (state != lastState_ && state == game::GameState::Win) {
        for (EnemyWatch& enemy : enemies_)  // strikes under way when the level is won were come through
            if (enemy.striking) ++tally_.dodges, enemy.striking = false;
        event = Event::Won;
    } else if (state != lastState_ && state == game::GameState::Lose) {
        event = Event::Lost;
    }
    lastState_ = state;
    return event;
}

// The next attempt waits until the state is no longer Win or Lose, so the ending just reported is
// not taken for a new level.
void LevelWatch::Next() {
    tally_ = LevelTally{};
    inAttempt_ = false;
}

void LevelWatch::BeginAttempt(const PlayedLevel& level) {
    const int number = level.runtime->Level + 1;
    const std::string scene = engine::App::Current().Scenes().ActiveScene().Name();
    // A retry has the same number and scene and keeps its tally, so deaths and strikes add up over
    // the attempts.
    if (tally_.level != number || tally_.scene != scene) tally_ = LevelTally{number, scene};
    inAttempt_ = true;
    lastState_ = level.runtime->GameState;
    clock_ = 0;
    // SeveredNow() sees only this attempt's enemies. With 2 parts cut before a loss and 1 after
    // it, the tally shows 2 + 1 = 3.
    severedBefore_ = tally_.severed;
    flyingBack_ = false;
    dead_ = false;
    parts_.clear();
    enemies_.clear();
    for (const engine::Ref<game::EnemyActor>& actor : level.scene->Enemies) {
        if (!actor) continue;
        EnemyWatch enemy;
        enemy.actor = actor;
        for (game::CutPart* part : actor->node().GetAllInChildren<game::CutPart>(true))
            parts_.emplace_back(part);
        for (game::HitCollider* deadly : actor->node().GetAllInChildren<game::HitCollider>(true))
            for (engine::Collider* volume : deadly->node().GetAll<engine::Collider>())
                enemy.volumes.emplace_back(volume);
        enemies_.push_back(std::move(enemy));
    }
}

void LevelWatch::WatchFighter(const PlayedLevel& level) {
    const ecs::Entity fighter = level.FighterEntity();
    ecs::World& world = *level.world;
    // after any combo window: the flight back begins once the strike has landed
    const bool back =
        world.Has<game::MoveToPreAttackPointFlag>(fighter) && !world.Has<game::AttackEvent>(fighter);
    // Counts the moment the flight back starts, not each frame of it.
    if (back && !flyingBack_) ++tally_.strikes;
    flyingBack_ = back;

    const bool dead = world.Has<game::DeadFlag>(fighter);
    if (dead && !dead_) {
        ++tally_.deaths;
        for (EnemyWatch& enemy : enemies_) enemy.striking = false;  // whichever struck, none was dodged
    }
    dead_ = dead;
}

void LevelWatch::WatchEnemies(const PlayedLevel& level) {
    ecs::World& world = *level.world;
    for (EnemyWatch& enemy : enemies_) {
        const ecs::Entity entity = enemy.actor ? enemy.actor->Entity : ecs::Entity{};
        const bool alive = world.IsAlive(entity) && !world.Has<game::DeadFlag>(entity);
        const bool windingUp = alive && world.Has<game::AttackEvent>(entity);
        // the wind-up's end is the strike's launch
        if (alive && enemy.windingUp && !windingUp) {
            enemy.striking = true;
            enemy.sawVolumeLive = false;
            enemy.strikeStarted = clock_;
        }
        enemy.windingUp = windingUp;
        if (!enemy.striking) continue;
        bool live = false;
        for (const engine::Ref<engine::Collider>& volume : enemy.volumes)
            live = live || (volume && volume->IsActiveAndEnabled());
        // Remembers that a volume has shown. Without it, the gap between the launch and the first
        // live volume would look like the strike's end.
        enemy.sawVolumeLive = enemy.sawVolumeLive || live;
        // A strike launched at 10.0 whose volumes are live from 10.2 to 10.5 ends at 10.5; one
        // still unfinished is closed at 13.0.
        if ((enemy.sawVolumeLive && !live) || clock_ - enemy.strikeStarted >= kLongestStrike) {
            enemy.striking = false;
            if (!dead_) ++tally_.dodges;
        }
    }
}

int LevelWatch::SeveredNow() const {
    int count = 0;
    // A part whose object is gone counts as not cut.
    for (const engine::Ref<game::CutPart>& part : parts_) count += part && part->IsCut();
    return count;
}

}  // namespace app
