#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/ui/WidgetLayout.h"
#include "platform/MeshBatches.h"
#include "platform/TextAtlas.h"
#include "platform/UiPainter.h"

namespace engine {
class Camera;
class Canvas;
class Graphics;
class LineRenderer;
class Renderer;
class UiModule;
}  // namespace engine

namespace render {

/// The sun of a scene without an engine::Environment: lit colour = albedo × (ambient + intensity ×
/// max(0, n · −direction)), clamped to [0, 1].
struct DirectionalLight {
    engine::Vec3 direction = glm::normalize(engine::Vec3(0.35f, -0.8f, 0.5f));
    float intensity = 0.75f;
    float ambient = 0.3f;
};

/// What the last frame cost the GPU interface.
struct FrameStats {
    int drawCalls = 0;
    /// Meshes drawn, and the instanced calls they took.
    int meshes = 0;
    int meshBatches = 0;
    /// Meshes left out as wholly out of view.
    int culled = 0;
    /// Vertices handed to the vertex shader: each drawn copy's indices, and the textured triangles'
    /// corners. A software driver shades them on the calling thread.
    int vertices = 0;
};

/// A scene vertex of lines, particles, blob shadows and world canvases (world units), or of the screen
/// UI (pixels, z = 0), with its texture's uv and colour.
struct QuadVertex {
    engine::Vec3 position{0};
    engine::Vec2 uv{0};
    engine::Color color;
};

/// Draws a frame of what an app's graphics and UI modules hold into the bound framebuffer, over the
/// whole engine::Screen: the sky (or the main camera's background), opaque meshes batched by surface and
/// mesh, blob shadows, blended meshes back to front, lines and particles, world canvases, then the
/// screen UI in pixels. The look (sky, fog, sun, rim light) comes from the scene's engine::Environment
/// when it has one. Needs a current GL 3.3 core or GLES 3.0 context for its whole life; it knows
/// nothing of the game.
class GlRenderer {
  public:
    /// Throws RenderError when a shader does not build.
    explicit GlRenderer(std::string fontPath = TextAtlas::DefaultFont());
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    DirectionalLight light;

    /// Draws the frame `graphics` and `ui` hold now; without a main camera only the UI is drawn, over
    /// black.
    void Draw(const engine::Graphics& graphics, const engine::UiModule& ui);
    /// Meshes held on the GPU now (one per live mesh drawn at least once).
    size_t CachedMeshes() const;
    /// Fonts held baked now: those drawn with in the last frame, and a few more drawn before.
    size_t CachedFonts() const;
    /// What the last Draw did.
    const FrameStats& LastFrame() const { return stats_; }

  private:
    struct Gpu;
    struct Look;
    class Textures;
    void DrawScene(const engine::Graphics& graphics, const engine::UiModule& ui, engine::Camera& camera,
                   const Look& look);
    void GatherMeshes(const engine::Graphics& graphics, const engine::Mat4& view,
                      const engine::Mat4& viewProjection);
    void GatherShadows(const engine::Graphics& graphics, const Look& look);
    void GatherStrips(const engine::Graphics& graphics, engine::Camera& camera);
    void GatherWorldCanvases(const engine::UiModule& ui, engine::Camera& camera);
    void DrawMeshBatches(bool blended);
    void DrawQuads(size_t first, size_t count, unsigned texture);
    void DrawUi(const engine::UiModule& ui);

    std::string fontPath_;
    std::unique_ptr<Gpu> gpu_;
    std::unique_ptr<Textures> textures_;
    UiPainter painter_;
    FrameStats stats_;
    float quadCoverage_ = -1;  // the quad program's uCoverage now; −1 before it is first set
    // The frame's work lists, kept to reuse their memory.
    std::vector<MeshDraw> draws_;
    std::vector<MeshInstance> instances_;
    std::vector<MeshBatch> batches_;
    std::vector<engine::Mat4> palette_;  // the skinned meshes' bones (MeshInstance::skin)
    std::vector<QuadVertex> quads_;
    std::vector<UiBatch> worldUiBatches_;
    std::vector<engine::Renderer*> renderers_;
    std::vector<engine::LineRenderer*> lines_;
    std::vector<engine::Canvas*> canvasList_;
    std::vector<std::pair<float, engine::Canvas*>> canvasDepths_;  // view-space depth, canvas
    engine::WidgetLayout widgets_;
};

}  // namespace render
