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

// Frames of the shipped levels as the headless runner plays them, the bot at the finger, in a steady
// fight: the state Playing, the fighter on its orbit, the enemy engaged. Run pinned to one core for the
// figures, e.g. `taskset -c 2 build/release/headless_bench --benchmark_repetitions=5`.

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrameTime = 1.0f / 60.0f;

long ResidentKiB(const char* field) {
    long kib = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t n = std::strlen(field);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, field, n) == 0) kib = std::atol(line + n);
        std::fclose(f);
    }
    return kib;
}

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

std::vector<std::string> ShippedLevels() {
    return game::Levels::Load(engine::DataDirectory() + "/levels.json").Scenes;
}

void Medians(benchmark::State& state, std::vector<double>& seconds) {
    if (seconds.empty()) return;
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
    state.counters["p99_us"] = seconds[seconds.size() * 99 / 100] * 1e6;
}

// One whole headless frame: time, input, physics, behaviours, the pipeline, animation, effects.
void BM_HeadlessFrame(benchmark::State& state, int level) {
    SteadyFight fight(level);
    std::vector<double> frames;
    for (auto _ : state) {
        fight.Steady();
        const Clock::time_point start = Clock::now();
        fight.Frame();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    Medians(state, frames);
}

// The level's pipeline alone, at its place in those frames.
void BM_Pipeline(benchmark::State& state, int level) {
    SteadyFight fight(level);
    std::vector<double> runs;
    for (auto _ : state) {
        fight.Steady();
        PipelineClock& clock = fight.Clock();
        fight.Frame();
        state.SetIterationTime(clock.seconds);
        runs.push_back(clock.seconds);
    }
    Medians(state, runs);
}

// The frame's own work: the whole frame less the pipeline, the physics and the bot. The parts' medians
// are counters; the time reported is the own work, or the whole frame.
void FrameParts(benchmark::State& state, SteadyFight& fight, bool timeWholeFrame = false) {
    std::vector<double> frames, pipelines, physics, bots, own;
    fight.PhysicsClock();
    for (auto _ : state) {
        fight.Steady();
        PipelineClock& clock = fight.Clock();
        const SteadyFight::Parts parts = fight.TimedFrame();
        const double rest = parts.frame - clock.seconds - parts.physics;
        state.SetIterationTime(timeWholeFrame ? parts.frame + parts.bot : rest);
        frames.push_back(parts.frame + parts.bot);
        pipelines.push_back(clock.seconds);
        physics.push_back(parts.physics);
        bots.push_back(parts.bot);
        own.push_back(rest);
    }
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2] * 1e6;
    };
    state.counters["frame_us"] = median(frames);
    state.counters["pipeline_us"] = median(pipelines);
    state.counters["physics_us"] = median(physics);
    state.counters["bot_us"] = median(bots);
    state.counters["own_us"] = median(own);
}

void BM_FrameOwnWork(benchmark::State& state, int level) {
    SteadyFight fight(level);
    FrameParts(state, fight);
}

/// The busiest shipped level (the most enemies; the later one of a tie) with its enemies `times` over:
/// each copy a few metres beside its original, fought after the originals. Written to a data folder of
/// its own whose other entries link to the shipped ones; the engine reads it while this lives.
class CrowdedData {
  public:
    CrowdedData(int times, int& level) {
        const std::string shipped = engine::DataDirectory();
        const std::vector<std::string> scenes = ShippedLevels();
        std::vector<nlohmann::json> docs;
        size_t busiest = 0, most = 0;
        for (size_t i = 0; i < scenes.size(); ++i) {
            docs.push_back(nlohmann::json::parse(std::ifstream(shipped + "/scenes/" + scenes[i] + ".json")));
            if (size_t n = Enemies(docs[i]).size(); n >= most) most = n, busiest = i;
        }
        level = static_cast<int>(busiest);
        std::string pattern = (std::filesystem::temp_directory_path() / "skyblade-crowd-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        dir_ = pattern;
        for (const auto& entry : std::filesystem::directory_iterator(shipped))
            if (entry.path().filename() != "scenes")
                std::filesystem::create_symlink(entry.path(), dir_ / entry.path().filename());
        std::filesystem::create_directory(dir_ / "scenes");
        for (const auto& entry : std::filesystem::directory_iterator(shipped + "/scenes"))
            if (entry.path().stem() != scenes[busiest])
                std::filesystem::create_symlink(entry.path(), dir_ / "scenes" / entry.path().filename());
        nlohmann::json& doc = docs[busiest];
        const std::vector<nlohmann::json> originals = Enemies(doc);
        nlohmann::json* order = nullptr;
        for (auto& node : doc["nodes"])
            for (auto& b : node.value("behaviours", nlohmann::json::array()))
                if (b.value("type", "") == "Game") order = &node;
        nlohmann::json& game = *order;
        for (auto& b : game["behaviours"])
            if (b.value("type", "") == "Game")
                for (int copy = 1; copy < times; ++copy)
                    for (const nlohmann::json& original : originals) {
                        nlohmann::json enemy = original;
                        enemy["name"] = original["name"].get<std::string>() + "x" + std::to_string(copy);
                        enemy["position"][0] = original["position"][0].get<float>() +
                                               static_cast<float>((copy % 2 ? 1 : -1) * (copy + 1) / 2 * 15);
                        doc["nodes"].push_back(enemy);
                        b["SceneData"]["Enemies"].push_back(enemy["name"]);
                    }
        std::ofstream(dir_ / "scenes" / (scenes[busiest] + ".json")) << doc.dump(1);
        enemies_ = static_cast<int>(originals.size()) * times;
        engine::SetDataDirectory(dir_.string());
    }
    ~CrowdedData() {
        engine::SetDataDirectory("");
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    int EnemyCount() const { return enemies_; }

  private:
    /// The level's enemies: the nodes its Game names as the ones to fight.
    static std::vector<nlohmann::json> Enemies(const nlohmann::json& doc) {
        std::vector<std::string> names;
        for (const auto& node : doc["nodes"])
            for (const auto& b : node.value("behaviours", nlohmann::json::array()))
                if (b.value("type", "") == "Game")
                    for (const auto& name : b["SceneData"]["Enemies"])
                        names.push_back(name.get<std::string>());
        std::vector<nlohmann::json> found;
        for (const std::string& name : names)
            for (const auto& node : doc["nodes"])
                if (node.value("name", "") == name) found.push_back(node);
        return found;
    }
    std::filesystem::path dir_;
    int enemies_ = 0;
};

// Growth with the enemies: the whole frame (bot included) of the busiest level with 1, 2, 4, 8 and 16
// times its enemies; the counters add the parts of those frames.
void BM_EnemyGrowth(benchmark::State& state) {
    int level = 0;
    CrowdedData data(static_cast<int>(state.range(0)), level);
    SteadyFight fight(level);
    FrameParts(state, fight, true);
    state.counters["enemies"] = data.EnemyCount();
    state.SetLabel(ShippedLevels()[static_cast<size_t>(level)]);
}

// The frames the page's benchmark times in the browser (bench/web/page-bench.mjs), played here: the
// first 1,000 frames of the bot's play from a fresh save and seed 1 (level 1's start, intro and fight,
// the start of level 2), each frame timed with the bot's move, as the page times it; the time is their
// mean, the median a counter. /0 plays them one after another, /1 at the page's pace, a frame begun every
// 1/60 s and the wait untimed: a frame after a wait finds the caches cold, and costs several times more.
void BM_OpeningFrames(benchmark::State& state) {
    const bool paced = state.range(0) != 0;
    std::vector<double> frames;
    for (auto _ : state) {
        SteadyFight fight(0);
        app::Autoplay bot;  // the page's bot, with its default seed
        double sum = 0;
        Clock::time_point tick = Clock::now();
        for (long frame = 0; frame < 1000; ++frame) {
            if (paced) std::this_thread::sleep_until(tick += std::chrono::microseconds(16667));
            const Clock::time_point start = Clock::now();
            bot.Drive(frame);
            fight.Runner().Frame(kFrameTime);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            sum += seconds;
            frames.push_back(seconds);
        }
        state.SetIterationTime(sum / 1000);
    }
    Medians(state, frames);
}

// 100,000 frames of bot play from a fresh save, level after level: the entity count of each level's
// world as its fight begins, the first time and the last, and the memory held once every level has been
// played (25,000 frames) and at the end.
void BM_BotPlayAcrossLevels(benchmark::State& state) {
    for (auto _ : state) {
        SteadyFight fight(0);
        std::map<std::string, std::pair<size_t, size_t>> entities;  // first, last
        bool started = false;  // a level has opened whose first fight is still to come
        long residentEarly = 0;
        int levels = 0;
        for (long frame = 0; frame < 100000; ++frame) {
            fight.Frame();
            const std::optional<app::PlayedLevel> level = app::PlayedLevel::Find();
            if (level && level->runtime->GameState == game::GameState::Before) started = true;
            if (started && fight.IsSteady()) {
                const std::string scene = fight.Runner().App().Scenes().ActiveScene().Name();
                const size_t count = level->world->EntityCount();
                auto [it, first] = entities.try_emplace(scene, count, count);
                if (!first) it->second.second = count;
                ++levels;
                started = false;
            }
            if (frame == 25000) residentEarly = ResidentKiB("VmRSS:");
        }
        long drift = 0;
        for (const auto& [scene, counts] : entities) {
            drift = std::max(drift,
                             std::labs(static_cast<long>(counts.second) - static_cast<long>(counts.first)));
            state.counters["entities_" + scene] = static_cast<double>(counts.second);
        }
        state.counters["levels"] = levels;
        state.counters["entity_drift"] = static_cast<double>(drift);
        state.counters["rss_25k_MiB"] = static_cast<double>(residentEarly) / 1024;
        state.counters["rss_100k_MiB"] = static_cast<double>(ResidentKiB("VmRSS:")) / 1024;
        state.counters["peak_MiB"] = static_cast<double>(ResidentKiB("VmHWM:")) / 1024;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> levels = ShippedLevels();
    for (size_t i = 0; i < levels.size(); ++i) {
        const int level = static_cast<int>(i);
        benchmark::RegisterBenchmark(("BM_HeadlessFrame/" + levels[i]).c_str(), BM_HeadlessFrame, level)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        // A few microseconds timed in each whole frame played: a fixed count, or the untimed frames
        // would take minutes.
        benchmark::RegisterBenchmark(("BM_Pipeline/" + levels[i]).c_str(), BM_Pipeline, level)
            ->UseManualTime()
            ->Iterations(20000)
            ->Unit(benchmark::kMicrosecond);
    }
    for (size_t i = 0; i < levels.size(); ++i)
        benchmark::RegisterBenchmark(("BM_FrameOwnWork/" + levels[i]).c_str(), BM_FrameOwnWork,
                                     static_cast<int>(i))
            ->UseManualTime()
            ->Iterations(3000)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_EnemyGrowth", BM_EnemyGrowth)
        ->RangeMultiplier(2)
        ->Range(1, 16)
        ->UseManualTime()
        ->Iterations(1500)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_OpeningFrames", BM_OpeningFrames)
        ->Arg(0)
        ->Arg(1)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_BotPlayAcrossLevels", BM_BotPlayAcrossLevels)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
