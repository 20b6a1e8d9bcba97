/*
 * Turns a one-member JSON object into a mesh: the member's key picks the builder and its value
 * gives the sizes. Sizes are checked before building, since the builders themselves accept
 * degenerate ones.
 */
#include "engine/render/MeshField.h"

namespace engine {

namespace {

constexpr const char* kMeshForms =
    R"(a mesh: {"box": [x, y, z]}, {"sphere": r}, {"capsule": [r, h]} or {"quad": [w, h]})";

float Positive(const JsonView& json, float value) {
    // Written as a negation so that NaN fails too.
    if (!(value > 0)) json.Fail("sizes above 0");
    return value;
}

}  // namespace

std::shared_ptr<Mesh> ReadMesh(const JsonView& json) {
    if (json.IsNull()) return nullptr;
    // Exactly one member is required, so front() below is the whole description.
    if (!json.IsObject() || json.Size() != 1) json.Fail(kMeshForms);
    auto [kind, value] = json.Members().front();
    if (kind == "box") {
        Vec3 size = value.AsVec3();
        for (int i = 0; i < 3; ++i) Positive(value, size[i]);
        return std::make_shared<Mesh>(Mesh::Box(size));
    }
    if (kind == "sphere") return std::make_shared<Mesh>(Mesh::Sphere(Positive(value, value.Float())));
    if (kind == "capsule") {
        Vec2 rh = value.AsVec2();
        Positive(value, rh.x);
        // Equality passes: [0.5, 1] is a capsule with no straight part, while [0.5, 0.9] is
        // refused.
        if (!(rh.y >= 2 * rh.x)) value.Fail("[radius, height] with the height at least twice the radius");
        return std::make_shared<Mesh>(Mesh::Capsule(rh.x, rh.y));
    }
    if (kind == "quad") {
        Vec2 size = value.AsVec2();
        Positive(value, size.x);
        Positive(value, size.y);
        return std::make_shared<Mesh>(Mesh::Quad(size));
    }
    value.Fail(std::string(kMeshForms) + " (\"" + kind + "\" is not a mesh kind)");
}

}  // namespace engine
