#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine::testing {

/// Writes every trigger callback its node receives as "<node> enter <other node>".
struct TriggerLog : Behaviour {
    std::vector<std::string>* lines = nullptr;
    void OnTriggerEnter(Collider& other) override {
        lines->push_back(node().Name() + " enter " + other.node().Name());
    }
    void OnTriggerExit(Collider& other) override {
        lines->push_back(node().Name() + " exit " + other.node().Name());
    }
};

/// A headless app with the physics module, builders for boxes and balls, and a fixed-step loop.
struct PhysicsTest : ::testing::Test {
    App app;
    Physics& physics = app.Get<Physics>();
    static constexpr float kDt = 0.02f;

    Node& Box(const std::string& name, Vec3 position, Vec3 size, int layer = 0) {
        Node& node = Node::Create(name);
        node.SetLayer(layer);
        node.SetPosition(position);
        node.Add<BoxCollider>().SetSize(size);
        return node;
    }
    Node& Ball(const std::string& name, Vec3 position, float radius = 0.5f, int layer = 0) {
        Node& node = Node::Create(name);
        node.SetLayer(layer);
        node.SetPosition(position);
        node.Add<SphereCollider>().SetRadius(radius);
        return node;
    }
    Rigidbody& Body(Node& node, float mass = 1, bool kinematic = false) {
        Rigidbody& body = node.Add<Rigidbody>();
        body.SetMass(mass);
        body.SetKinematic(kinematic);
        return body;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app.Frame(kDt);
    }
    /// Drop under symplectic Euler (velocity first, then position), the integrator's closed form.
    static float DropAfter(int steps, float g = 9.81f) { return g * kDt * kDt * steps * (steps + 1) / 2; }
};

}  // namespace engine::testing
