#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "render/TextAtlas.h"
#include "render/UiPainter.h"

namespace engine {
class Camera;
class Graphics;
class UiModule;
}  // namespace engine

namespace render {

/// The one directional light of the "Standard" shader: lit colour = albedo × (ambient + intensity ×
/// max(0, n · −direction)), clamped to [0, 1].
struct DirectionalLight {
    engine::Vec3 direction = glm::normalize(engine::Vec3(0.35f, -0.8f, 0.5f));
    float intensity = 0.75f;
    float ambient = 0.3f;
};

/// Draws a frame of what an app's graphics and UI modules hold into the bound framebuffer, over the
/// whole engine::Screen: the main camera's background, opaque meshes, transparent meshes back to front,
/// lines and particles, then the UI in screen pixels. Needs a current GL 3.3 core or GLES 3.0 context
/// for its whole life; it knows nothing of the game.
class GlRenderer {
  public:
    /// Throws RenderError when a shader does not build.
    explicit GlRenderer(std::string fontPath = TextAtlas::kDefaultFont);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    DirectionalLight light;

    /// Draws the frame `graphics` and `ui` hold now; without a main camera only the UI is drawn, over
    /// black.
    void Draw(const engine::Graphics& graphics, const engine::UiModule& ui);
    /// Meshes held on the GPU now (one per live mesh drawn at least once).
    size_t CachedMeshes() const;

  private:
    struct Gpu;
    struct Item;
    void DrawScene(const engine::Graphics& graphics, engine::Camera& camera);
    void DrawStrips(const engine::Graphics& graphics, engine::Camera& camera);
    void DrawUi(const engine::UiModule& ui);
    const TextAtlas* AtlasFor(int fontSize);

    std::string fontPath_;
    std::unique_ptr<Gpu> gpu_;
    UiPainter painter_;
};

}  // namespace render
