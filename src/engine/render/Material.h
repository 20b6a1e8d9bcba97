#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/PropertyBlock.h"

namespace engine {

/// How a surface is drawn: the backend's shader by name, the main colour and further named values.
/// Materials are shared between renderers through std::shared_ptr; a renderer that needs its own
/// changes takes a copy (Renderer::materials()).
class Material {
  public:
    /// Queues at or above this are drawn after the opaque ones, back to front, blended.
    static constexpr int kTransparentQueue = 3000;
    /// The shaders the backend draws with: lit, unlit (the colour as it is) and the lit ground's.
    static constexpr std::array<std::string_view, 3> kShaders = {"Standard", "Unlit", "Ground"};

    Material() = default;
    explicit Material(std::string shaderName, Color mainColor = Color::White())
        : shader(std::move(shaderName)), color(mainColor) {}

    std::string name;
    std::string shader = "Standard";
    /// The main colour ("_Color" in the shader unless a property block overrides it).
    Color color = Color::White();
    /// Further named floats, colours and vectors.
    PropertyBlock properties;
    int renderQueue = 2000;

    bool IsTransparent() const { return renderQueue >= kTransparentQueue; }
    void SetFloat(std::string_view key, float value) { properties.SetFloat(key, value); }
    float GetFloat(std::string_view key, float fallback = 0) const {
        return properties.GetFloat(key, fallback);
    }
    void SetColor(std::string_view key, Color value);
    Color GetColor(std::string_view key) const;

    /// A new material with the same values, named "<name> (Instance)".
    std::shared_ptr<Material> Instance() const;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
