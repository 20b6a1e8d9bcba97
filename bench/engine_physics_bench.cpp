#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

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
// the same world in the same binary: once with the compound shapes the layer used to give every body,
// once with plain primitive shapes. Each run is a set of episodes: the world is built and settles
// untimed, then a fixed number of steps is timed, so that every run times the same stretch of motion.

namespace {

using namespace engine;

constexpr float kDt = 0.02f;
constexpr int kTimedSteps = 25;
constexpr int kEpisodes = 4;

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

/// `sleepers` boxes resting apart on a floor, asleep after 2.5 s, and beside them 50 bodies dropped from
/// high up that land and pile up during the timed steps.
Scene Asleep(int sleepers) {
    Scene scene;
    scene.warmupSteps = 115;
    scene.things.push_back(Floor({0, -0.5f, 0}, {200, 1, 200}));
    for (int i = 0; i < 50; ++i) {
        float x = static_cast<float>(i % 5) * 1.5f - 3, z = static_cast<float>(i / 5 % 5) * 1.5f - 3;
        float y = 24 + static_cast<float>(i / 25) * 1.2f;
        scene.things.push_back({Kind::Dynamic, i % 2 == 0, {x, y, z}, Vec3(1)});
    }
    for (int i = 0; i < sleepers; ++i) {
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
                n.Add<SphereCollider>().radius = t.size.x / 2;
            } else {
                auto& box = n.Add<BoxCollider>();
                box.size = t.size;
                box.isTrigger = t.kind == Kind::Trigger;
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
template <bool Compound>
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
        if (Compound) {
            auto compound = std::make_unique<btCompoundShape>();
            compound->addChildShape(btTransform::getIdentity(), shape);
            shape = Keep(std::move(compound));
        }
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

template <class World>
void Episodes(benchmark::State& state, const Scene& scene) {
    std::unique_ptr<World> world;
    int stepped = kTimedSteps;
    for (auto _ : state) {
        if (stepped == kTimedSteps) {
            state.PauseTiming();
            world.reset();
            world = std::make_unique<World>(scene);
            for (int i = 0; i < scene.warmupSteps; ++i) world->Step();
            stepped = 0;
            state.ResumeTiming();
        }
        world->Step();
        ++stepped;
    }
}

template <class World>
void PileStep(benchmark::State& state) {
    Episodes<World>(state, Pile(static_cast<int>(state.range(0))));
}

template <class World>
void AsleepStep(benchmark::State& state) {
    Episodes<World>(state, Asleep(static_cast<int>(state.range(0))));
}

void PileSizes(benchmark::internal::Benchmark* b) {
    for (int n : {50, 100, 200, 400, 800}) b->Arg(n);
    b->Iterations(kTimedSteps * kEpisodes)->Unit(benchmark::kMicrosecond);
}

void SleeperCounts(benchmark::internal::Benchmark* b) {
    for (int n : {0, 200, 800}) b->Arg(n);
    b->Iterations(kTimedSteps * kEpisodes)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_TEMPLATE(PileStep, LayerWorld)->Name("Pile/Layer")->Apply(PileSizes);
BENCHMARK_TEMPLATE(PileStep, RawWorld<true>)->Name("Pile/RawCompound")->Apply(PileSizes);
BENCHMARK_TEMPLATE(PileStep, RawWorld<false>)->Name("Pile/RawPrimitive")->Apply(PileSizes);
BENCHMARK_TEMPLATE(AsleepStep, LayerWorld)->Name("Asleep/Layer")->Apply(SleeperCounts);
BENCHMARK_TEMPLATE(AsleepStep, RawWorld<false>)->Name("Asleep/RawPrimitive")->Apply(SleeperCounts);

/// The console report, then the layer's time over raw Bullet's for each scene (medians when repeated).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            bool median = run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            std::string name = run.run_name.function_name;  // "Pile/Layer"
            std::string scene = name.substr(0, name.find('/')) + "/" + run.run_name.args;
            std::string world = name.substr(name.find('/') + 1);
            if (!times_.count(scene)) order_.push_back(scene);
            // a median replaces the single runs it sums up
            if (median || !medians_[scene].count(world)) times_[scene][world] = run.GetAdjustedRealTime();
            if (median) medians_[scene][world] = true;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nlayer step / raw Bullet step (time per step, us)\n");
        for (const std::string& scene : order_) {
            auto& t = times_[scene];
            if (!t.count("Layer") || !t.count("RawPrimitive")) continue;
            std::printf("%-12s layer %8.1f  primitive %8.1f  ratio %.3f", scene.c_str(), t["Layer"],
                        t["RawPrimitive"], t["Layer"] / t["RawPrimitive"]);
            if (t.count("RawCompound"))
                std::printf("   compound %8.1f  ratio %.3f", t["RawCompound"], t["Layer"] / t["RawCompound"]);
            std::printf("   layer's own %6.1f\n", t["Layer"] - t["RawPrimitive"]);
        }
    }

  private:
    std::vector<std::string> order_;
    std::map<std::string, std::map<std::string, double>> times_;
    std::map<std::string, std::map<std::string, bool>> medians_;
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
