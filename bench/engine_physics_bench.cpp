#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

// The physics layer's fixed step (sync, pushes, step, write-back, triggers) against raw Bullet stepping
// the same world with plain primitive shapes, in the same binary. The two are measured as a pair: each
// episode builds both worlds afresh the same way, lets both settle untimed, then times a fixed stretch
// of steps taking turns (which world goes first alternates step by step), so that both meet the same
// machine at the same moment and every episode times the same motion. The figure is the ratio of the
// two medians over the episodes; the quartiles of the episodes' own ratios show the spread, and the
// median ratio of the pairs of steps is the figure least moved by other load on the machine. Run pinned,
// e.g. `taskset -c 5 build/release/engine_physics_bench --benchmark_repetitions=3`.

namespace {

using namespace engine;

constexpr float kDt = 0.02f;
constexpr int kTimedSteps = 25;
constexpr int kEpisodes = 15;

enum class Kind { Static, Trigger, Dynamic };

struct Thing {
    Kind kind = Kind::Dynamic;
    bool sphere = false;
    Vec3 position{0};
    Vec3 size{1};  // a box's full edges; a sphere's radius is size.x / 2
};

struct Scene {
    std::vector<Thing> things;
    int warmupSteps = 0;
};

Thing Floor(Vec3 centre, Vec3 size) {
    return {Kind::Static, false, centre, size};
}

/// Boxes and balls in layers of 10 × 10 dropped on a floor with a trigger volume per four bodies among
/// them, after a second of falling and piling up: everything is awake and in contact.
Scene Pile(int bodies) {
    Scene scene;
    scene.warmupSteps = 50;
    scene.things.push_back(Floor({0, -0.5f, 0}, {60, 1, 60}));
    for (int i = 0; i < bodies; ++i) {
        float x = static_cast<float>(i % 10) * 1.5f - 7, z = static_cast<float>((i / 10) % 10) * 1.5f - 7;
        float y = 0.6f + static_cast<float>(i / 100) * 1.2f;
        scene.things.push_back({Kind::Dynamic, i % 2 == 0, {x, y, z}, Vec3(1)});
    }
    for (int i = 0; i < bodies / 4; ++i) {
        float x = static_cast<float>(i % 10) * 1.5f - 7, z = static_cast<float>((i / 10) % 10) * 1.5f - 7;
        scene.things.push_back({Kind::Trigger, false, {x, 1, z}, Vec3(1.2f)});
    }
    return scene;
}

/// `bodies` bodies, nine in ten of them boxes resting apart on a floor, asleep after 2.3 s; the others
/// are dropped from high up beside them and land and pile up during the timed steps.
Scene Asleep(int bodies) {
    Scene scene;
    scene.warmupSteps = 115;
    scene.things.push_back(Floor({0, -0.5f, 0}, {200, 1, 200}));
    const int falling = bodies / 10;
    for (int i = 0; i < falling; ++i) {
        float x = static_cast<float>(i % 5) * 1.5f - 3, z = static_cast<float>(i / 5 % 5) * 1.5f - 3;
        float y = 24 + static_cast<float>(i / 25) * 1.2f;
        scene.things.push_back({Kind::Dynamic, i % 2 == 0, {x, y, z}, Vec3(1)});
    }
    for (int i = 0; i < bodies - falling; ++i) {
        float x = 10 + static_cast<float>(i % 40) * 2, z = static_cast<float>(i / 40) * 2 - 20;
        scene.things.push_back({Kind::Dynamic, false, {x, 0.5f, z}, Vec3(1)});
    }
    return scene;
}

struct LayerWorld {
    App app;
    Physics& physics = app.Get<Physics>();

    explicit LayerWorld(const Scene& scene) {
        for (const Thing& t : scene.things) {
            Node& n = Node::Create("thing");
            n.SetPosition(t.position);
            if (t.sphere) {
                n.Add<SphereCollider>().SetRadius(t.size.x / 2);
            } else {
                auto& box = n.Add<BoxCollider>();
                box.SetSize(t.size);
                box.SetTrigger(t.kind == Kind::Trigger);
            }
            if (t.kind == Kind::Dynamic) n.Add<Rigidbody>();
        }
    }
    void Step() {
        physics.FixedStep(kDt);
        physics.AfterFixedStep();
    }
};

/// The same world set up directly: bodies enter first, then the static and trigger volumes, with the
/// layer's settings (mass 1, angular drag 0.05, triggers kinematic and never asleep).
struct RawWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit RawWorld(const Scene& scene) {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (const Thing& t : scene.things)
            if (t.kind == Kind::Dynamic) Add(t);
        for (const Thing& t : scene.things)
            if (t.kind != Kind::Dynamic) Add(t);
    }
    ~RawWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    btCollisionShape* Keep(std::unique_ptr<btCollisionShape> shape) {
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    }
    void Add(const Thing& t) {
        btCollisionShape* shape =
            t.sphere ? Keep(std::make_unique<btSphereShape>(t.size.x / 2))
                     : Keep(std::make_unique<btBoxShape>(btVector3(t.size.x, t.size.y, t.size.z) * 0.5f));
        bool dynamic = t.kind == Kind::Dynamic;
        btVector3 inertia(0, 0, 0);
        if (dynamic) shape->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(dynamic ? 1 : 0, nullptr, shape, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(t.position.x, t.position.y, t.position.z)));
        if (dynamic) body->setDamping(0, 1 - std::exp(-0.05f));
        if (t.kind == Kind::Trigger)
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
        world.addRigidBody(body.get(), 1, -1);
        if (t.kind == Kind::Trigger) body->forceActivationState(DISABLE_DEACTIVATION);
        bodies.push_back(std::move(body));
    }
    void Step() { world.stepSimulation(kDt, 0); }
};

using Clock = std::chrono::steady_clock;

template <class World>
double TimedStep(World& world) {
    const Clock::time_point start = Clock::now();
    world.Step();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

/// One episode per iteration: both worlds built, settled, then stepped in turns.
void Paired(benchmark::State& state, const Scene& scene) {
    std::vector<double> layerTimes, rawTimes, ratios;  // per episode, us per step
    std::vector<double> pairs;                         // per pair of steps taken side by side
    for (auto _ : state) {
        auto layer = std::make_unique<LayerWorld>(scene);
        auto raw = std::make_unique<RawWorld>(scene);
        for (int i = 0; i < scene.warmupSteps; ++i) {
            layer->Step();
            raw->Step();
        }
        double l = 0, r = 0;
        for (int i = 0; i < kTimedSteps; ++i) {
            double a, b;
            if (i % 2 == 0) {
                a = TimedStep(*layer);
                b = TimedStep(*raw);
            } else {
                b = TimedStep(*raw);
                a = TimedStep(*layer);
            }
            l += a;
            r += b;
            pairs.push_back(a / b);
        }
        state.SetIterationTime((l + r) * 1e-6);
        layerTimes.push_back(l / kTimedSteps);
        rawTimes.push_back(r / kTimedSteps);
        ratios.push_back(l / r);
        state.PauseTiming();  // the worlds go untimed
        layer.reset();
        raw.reset();
        state.ResumeTiming();
    }
    double layerMedian = Median(layerTimes), rawMedian = Median(rawTimes);
    state.counters["layer_us"] = layerMedian;
    state.counters["raw_us"] = rawMedian;
    state.counters["ratio"] = layerMedian / rawMedian;
    state.counters["ratio_q1"] = Quantile(ratios, 0.25);
    state.counters["ratio_q3"] = Quantile(ratios, 0.75);
    // The median of the steps' own ratios: a burst of load on the machine falls on both steps of a pair.
    state.counters["ratio_pairs"] = Median(pairs);
}

void PileStep(benchmark::State& state) {
    Paired(state, Pile(static_cast<int>(state.range(0))));
}

void AsleepStep(benchmark::State& state) {
    Paired(state, Asleep(static_cast<int>(state.range(0))));
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : {50, 200, 800}) b->Arg(n);
    b->Iterations(kEpisodes)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(PileStep)->Name("Pile")->Apply(Sizes);
BENCHMARK(AsleepStep)->Name("Asleep")->Apply(Sizes);

/// The console report, then the pairs' figures (the medians of the repetitions when repeated).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            bool median = run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            std::string scene = run.run_name.function_name + "/" + run.run_name.args;
            if (!rows_.count(scene)) order_.push_back(scene);
            auto& row = rows_[scene];
            if (!median) {
                row.ratios.push_back(run.counters.at("ratio"));
                row.q1.push_back(run.counters.at("ratio_q1"));
                row.q3.push_back(run.counters.at("ratio_q3"));
                row.pairs.push_back(run.counters.at("ratio_pairs"));
            }
            // a median replaces the single runs it sums up
            if (median || !row.median) {
                row.layer = run.counters.at("layer_us");
                row.raw = run.counters.at("raw_us");
                row.ratio = run.counters.at("ratio");
            }
            row.median = row.median || median;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nlayer step / raw Bullet step, primitive shapes (medians of us per step)\n");
        for (const std::string& scene : order_) {
            const Row& row = rows_[scene];
            auto [lo, hi] = std::minmax_element(row.ratios.begin(), row.ratios.end());
            std::printf(
                "%-12s layer %8.1f  raw %8.1f  ratio %.3f  (runs %.3f..%.3f, episodes' quartiles %.3f..%.3f)"
                "  pairs %.3f  layer's own %6.1f\n",
                scene.c_str(), row.layer, row.raw, row.ratio, *lo, *hi,
                *std::min_element(row.q1.begin(), row.q1.end()),
                *std::max_element(row.q3.begin(), row.q3.end()), Median(row.pairs), row.layer - row.raw);
        }
    }

  private:
    struct Row {
        double layer = 0, raw = 0, ratio = 0;
        bool median = false;
        std::vector<double> ratios, q1, q3, pairs;
    };
    std::vector<std::string> order_;
    std::map<std::string, Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
