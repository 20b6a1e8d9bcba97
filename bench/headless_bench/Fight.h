// What the parts of headless_bench share: the steady fight they time and the clocks it brackets its
// parts with.

#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/EnemyActor.h"
#include "app/Autoplay.h"
#include "app/GameRunner.h"
#include "app/PlayedLevel.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/DataDirectory.h"
#include "game/Game.h"
#include "records/Components.h"
#include "records/Levels.h"
#include "records/Progress.h"
#include "records/RuntimeData.h"

namespace headless_bench {

using Clock = std::chrono::steady_clock;
constexpr float kFrameTime = 1.0f / 60.0f;

// Stands where the level driver's pipeline ran and runs it itself, timed.
class PipelineClock : public engine::Behaviour {
  public:
    game::Game* game = nullptr;
    double seconds = 0;
    void Update() override {
        const Clock::time_point start = Clock::now();
        if (ecs::Systems* systems = game->Systems()) systems->Run();
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
};

// Brackets the fixed steps' physics: a behaviour on a root of the scene that survives loads (the last
// one the frame visits) notes the time after every other FixedUpdate, and a module made after the
// physics adds up the time once every module's trigger callbacks have run.
class PhysicsClockStart : public engine::Behaviour {
  public:
    Clock::time_point start;
    void FixedUpdate() override { start = Clock::now(); }
};

class PhysicsClockEnd : public engine::Module {
  public:
    PhysicsClockStart* start = nullptr;
    double seconds = 0;
    void AfterFixedStep() override {
        if (start && start->HasStarted())
            seconds += std::chrono::duration<double>(Clock::now() - start->start).count();
    }
};

// A save of its own, the game on it at one level, the bot playing; the level is played again whenever
// it ends.
class SteadyFight {
  public:
    explicit SteadyFight(int level) : level_(level) {
        std::string pattern = (std::filesystem::temp_directory_path() / "skyblade-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) save_ = pattern;
        runner_ = std::make_unique<app::GameRunner>([this] {
            engine::Log::SetSink([](const std::string&) {});
            engine::Prefs::SetDirectory(save_);
            game::Progress::SetCurrentLevel(level_);
            engine::Random::Reset(1);
        });
    }
    ~SteadyFight() {
        runner_.reset();
        engine::Prefs::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(save_, ignored);
    }

    /// Untimed frames until the fight is steady again, the level restarted if it ended.
    void Steady() {
        for (int i = 0; i < 60 * 60 && !IsSteady(); ++i) {
            if (Ended()) {
                game::Progress::SetCurrentLevel(level_);
                game::Levels::LoadCurrent();
            }
            Frame();
        }
    }
    /// One frame, the bot's move included.
    void Frame() {
        bot_.Drive(frame_++);
        runner_->Frame(kFrameTime);
    }
    /// One frame split into its parts: the bot's move, the whole engine frame, and the physics within it.
    struct Parts {
        double bot = 0, frame = 0, physics = 0;
    };
    Parts TimedFrame() {
        PhysicsClockEnd& physics = PhysicsClock();
        physics.seconds = 0;
        Parts parts;
        const Clock::time_point start = Clock::now();
        bot_.Drive(frame_++);
        const Clock::time_point driven = Clock::now();
        runner_->Frame(kFrameTime);
        const Clock::time_point end = Clock::now();
        parts.bot = std::chrono::duration<double>(driven - start).count();
        parts.frame = std::chrono::duration<double>(end - driven).count();
        parts.physics = physics.seconds;
        return parts;
    }
    bool IsSteady() {
        const std::optional<app::PlayedLevel> level = app::PlayedLevel::Find();
        if (!level || level->runtime->GameState != game::GameState::Playing) return false;
        game::EnemyActor* enemy = level->CurrentEnemy();
        return level->world->Has<game::PolarCoordinates>(level->FighterEntity()) && enemy &&
               level->world->Has<game::ReadyFlag>(enemy->Entity);
    }
    bool Ended() {
        const std::optional<app::PlayedLevel> level = app::PlayedLevel::Find();
        return level && (level->runtime->GameState == game::GameState::Win ||
                         level->runtime->GameState == game::GameState::Lose);
    }
    /// The level driver's pipeline run by a clock in its place, from now until the level is loaded again.
    PipelineClock& Clock() {
        if (PipelineClock* clock = clock_.Get()) return *clock;
        game::Game* game = runner_->App().Scenes().ActiveScene().FindAll<game::Game>().front();
        game->SetEnabled(false);
        auto& clock = game->node().Add<PipelineClock>();
        clock.game = game;
        clock_ = clock;
        return clock;
    }
    app::GameRunner& Runner() { return *runner_; }
    PhysicsClockEnd& PhysicsClock() {
        engine::App& app = runner_->App();
        PhysicsClockEnd& end = app.Get<PhysicsClockEnd>();
        if (!end.start) {
            engine::Node& node = engine::Node::Create("PhysicsClock");
            app.Scenes().DontDestroyOnLoad(node);
            end.start = &node.Add<PhysicsClockStart>();
        }
        return end;
    }

  private:
    int level_;
    std::string save_;
    std::unique_ptr<app::GameRunner> runner_;
    app::Autoplay bot_{{.seed = 1}};
    engine::Ref<PipelineClock> clock_;
    long frame_ = 0;
};

std::vector<std::string> ShippedLevels();
void Medians(benchmark::State& state, std::vector<double>& seconds);
void FrameParts(benchmark::State& state, SteadyFight& fight, bool timeWholeFrame = false);

void BM_EnemyGrowth(benchmark::State& state);
void BM_OpeningFrames(benchmark::State& state);
void BM_BotPlayAcrossLevels(benchmark::State& state);

}  // namespace headless_bench
