#include <benchmark/benchmark.h>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

// One fixed step of a busy scene: 200 dynamic bodies (boxes and balls piling on a floor) and 50 static
// trigger volumes among them, after the pile has had a second to settle into contact.
void FixedStepWithBodiesAndTriggers(benchmark::State& state) {
    App app;
    Physics& physics = app.Get<Physics>();
    Node& floor = Node::Create("floor");
    floor.SetPosition({0, -0.5f, 0});
    floor.Add<BoxCollider>().size = {40, 1, 40};
    for (int i = 0; i < 200; ++i) {
        Node& n = Node::Create("body");
        n.SetPosition({static_cast<float>(i % 10) * 1.5f - 7, 0.6f + static_cast<float>(i / 50) * 1.2f,
                       static_cast<float>((i / 10) % 5) * 1.5f - 3});
        if (i % 2) {
            n.Add<BoxCollider>();
        } else {
            n.Add<SphereCollider>();
        }
        n.Add<Rigidbody>();
    }
    for (int i = 0; i < 50; ++i) {
        Node& n = Node::Create("trigger");
        n.SetPosition({static_cast<float>(i % 10) * 1.5f - 7, 1, static_cast<float>(i / 10) * 1.5f - 3});
        auto& box = n.Add<BoxCollider>();
        box.size = Vec3(1.2f);
        box.isTrigger = true;
    }
    for (int i = 0; i < 50; ++i) app.Frame(0.02f);
    for (auto _ : state) {
        physics.FixedStep(0.02f);
        physics.AfterFixedStep();
    }
    state.counters["bodies"] = static_cast<double>(physics.BodyCount());
}
BENCHMARK(FixedStepWithBodiesAndTriggers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
