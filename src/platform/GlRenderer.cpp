#include "platform/GlRenderer.h"

#include "platform/Gl.h"

#include <algorithm>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiModule.h"
#include "platform/BonePalette.h"
#include "platform/Shader.h"
#include "platform/ShaderSources.h"
#include "platform/Sprites.h"
#include "platform/Texture.h"

namespace render {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

static_assert(sizeof(QuadVertex) == 9 * sizeof(float));

// A vertex buffer of QuadVertex refilled every frame.
class QuadBuffer {
  public:
    QuadBuffer() {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        const int widths[] = {3, 2, 4};
        size_t offset = 0;
        for (GLuint i = 0; i < 3; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, widths[i], GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                                  reinterpret_cast<const void*>(offset));
            offset += static_cast<size_t>(widths[i]) * sizeof(float);
        }
        glBindVertexArray(0);
    }
    ~QuadBuffer() {
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
    }
    QuadBuffer(const QuadBuffer&) = delete;
    QuadBuffer& operator=(const QuadBuffer&) = delete;

    void Upload(const std::vector<QuadVertex>& vertices) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                     vertices.data(), GL_STREAM_DRAW);
    }
    /// Leaves its vertex array bound: the frame's quad draws come one after another.
    void Draw(size_t first, size_t count) const {
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    }

  private:
    GLuint vao_ = 0, vbo_ = 0;
};

Vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

// The renderer's first material, or null; without the reference count's traffic of sharedMaterial().
const engine::Material* FirstMaterial(const engine::Renderer& r) {
    return r.sharedMaterials().empty() ? nullptr : r.sharedMaterials().front().get();
}

// Most renderers and materials hold no named values: their lookups are skipped.
Color MainColor(const engine::Renderer& r, const engine::Material* m) {
    const Color base = m ? m->color : Color::White();
    return r.propertyBlock().Empty() ? base : r.propertyBlock().GetColor("_Color", base);
}

// A named float of the renderer's block, else of its material, else `fallback`.
float BlockFloat(const engine::Renderer& r, const engine::Material* m, std::string_view name,
                 float fallback) {
    if (!r.propertyBlock().Empty() && r.propertyBlock().Has(name))
        return r.propertyBlock().GetFloat(name, fallback);
    return m && !m->properties.Empty() ? m->GetFloat(name, fallback) : fallback;
}

Surface SurfaceOf(const engine::Material* m) {
    if (m && m->shader == "Unlit") return Surface::Unlit;
    if (m && m->shader == "Ground") return Surface::Ground;
    return Surface::Lit;
}

// Screen pixels (y up) to clip space.
Mat4 PixelProjection() {
    const float w = static_cast<float>(engine::Screen::Width()),
                h = static_cast<float>(engine::Screen::Height());
    return glm::translate(Mat4(1), Vec3(-1, -1, 0)) * glm::scale(Mat4(1), Vec3(2 / w, 2 / h, 1));
}

// Whether the box −1 to 1 on each axis, where a cached mesh lies, lies wholly beyond one side of the
// view once `clip` takes it into clip space: then no part of it can show. A sliver of margin keeps
// what only touches the edge.
bool OutsideView(const Mat4& clip) {
    Vec4 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = clip[3] + (i & 1 ? clip[0] : -clip[0]) + (i & 2 ? clip[1] : -clip[1]) +
                     (i & 4 ? clip[2] : -clip[2]);
    // The view is −w ≤ x, y, z ≤ w.
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {-1.0f, 1.0f}) {
            bool beyond = true;
            for (const Vec4& c : corners) beyond = beyond && side * c[axis] - c.w > 1e-5f * std::abs(c.w);
            if (beyond) return true;
        }
    return false;
}

// Two triangles of a quad with corners a, b, c, d in turn.
void PushQuad(std::vector<QuadVertex>& out, const QuadVertex& a, const QuadVertex& b, const QuadVertex& c,
              const QuadVertex& d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

// The frame's look: from the scene's Environment, else the renderer's own light over the camera's
// background, without sky, fog or rim.
struct GlRenderer::Look {
    bool sky = false;
    Color clear = Color::Black();
    Vec3 skyTop{0}, skyHorizon{0};
    Vec2 fog{0, 0};
    Vec3 sunDirection{0, -1, 0}, sunColor{0};
    Vec3 ambientSky{0}, ambientGround{0};
    Vec3 rimColor{0};
    float rimStrength = 0, rimPower = 1;
    float groundHeight = 0;

    static Look Of(const engine::Environment* env, const DirectionalLight& light,
                   const engine::Camera* camera) {
        Look k;
        if (!env) {
            k.clear = camera ? camera->backgroundColor : Color::Black();
            k.sunDirection = light.direction;
            k.sunColor = Vec3(light.intensity);
            k.ambientSky = k.ambientGround = Vec3(light.ambient);
            return k;
        }
        k.sky = true;
        k.clear = env->skyHorizon;
        k.skyTop = Rgb(env->skyTop);
        k.skyHorizon = Rgb(env->skyHorizon);
        k.fog = {env->fogStart, env->fogEnd};
        k.sunDirection = env->sunDirection;
        k.sunColor = Rgb(env->sunColor);
        k.ambientSky = Rgb(env->ambientSky);
        k.ambientGround = Rgb(env->ambientGround);
        k.rimColor = Rgb(env->rimColor);
        k.rimStrength = env->rimStrength;
        k.rimPower = std::max(env->rimPower, 0.01f);
        k.groundHeight = env->groundHeight;
        return k;
    }
};

struct GlRenderer::Gpu {
    Shader mesh{"Standard", shaders::kMeshVertex, shaders::kMeshFragment};
    Shader quad{"Quad", shaders::kQuadVertex, shaders::kQuadFragment};
    Shader sky{"Sky", shaders::kSkyVertex, shaders::kSkyFragment};
    MeshCache meshes;
    BonePalette bones;
    QuadBuffer quads;
    GLuint instances = 0;
    GLuint emptyVao = 0;  // the sky's triangle comes from the vertex ids alone
    Texture white, particle, blob;

    Gpu() {
        glGenBuffers(1, &instances);
        glGenVertexArrays(1, &emptyVao);
        const unsigned char full[4] = {255, 255, 255, 255};
        white = Texture::Rgba(1, 1, full);
        // Particles are soft discs; lines sample the middle, which is solid.
        const Pixels disc = *BuiltInSprite("Circle");
        particle = Texture::Rgba(disc.width, disc.height, disc.rgba.data());
        const Pixels shadow = *BuiltInSprite("Blob");
        blob = Texture::Rgba(shadow.width, shadow.height, shadow.rgba.data());
    }
    ~Gpu() {
        glDeleteBuffers(1, &instances);
        glDeleteVertexArrays(1, &emptyVao);
    }
};

// The fonts and sprites of the UI, made on first use.
class GlRenderer::Textures final : public UiTextures {
  public:
    explicit Textures(std::string fontPath) : fontPath_(std::move(fontPath)) {}

    const TextAtlas* Atlas(int pixelHeight, unsigned& texture) override {
        auto [it, added] = atlases_.try_emplace(pixelHeight);
        FontAtlas& a = it->second;
        a.lastUsed = frame_;
        if (added) {
            std::string error;
            a.atlas = TextAtlas::Bake(fontPath_, pixelHeight, error);
            if (a.atlas)
                a.texture = Texture::Coverage(a.atlas->Width(), a.atlas->Height(), a.atlas->Pixels().data());
            else
                engine::Log::Line("text is not drawn: " + error);
        }
        texture = a.texture.Id();
        return a.atlas.get();
    }

    unsigned Sprite(const std::string& name) override {
        auto [it, added] = sprites_.try_emplace(name);
        if (added) {
            std::optional<Pixels> pixels = Find(name);
            if (pixels) it->second = Texture::Rgba(pixels->width, pixels->height, pixels->rgba.data());
        }
        return it->second.Id();
    }

    /// Drops the fonts least recently drawn with beyond the few kept for reuse: a label whose size keeps
    /// changing (a combo counter grows with every strike) would otherwise keep every size it had.
    void EndFrame() {
        while (atlases_.size() > kKeptAtlases) {
            auto oldest = std::min_element(
                atlases_.begin(), atlases_.end(),
                [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
            if (oldest->second.lastUsed == frame_) break;  // all drawn with this frame
            atlases_.erase(oldest);
        }
        ++frame_;
    }
    size_t Fonts() const { return atlases_.size(); }
    /// Whether `texture` is a font's, which holds coverage rather than colour.
    bool IsCoverage(unsigned texture) const {
        return std::any_of(atlases_.begin(), atlases_.end(),
                           [texture](const auto& a) { return a.second.texture.Id() == texture; });
    }

  private:
    static constexpr size_t kKeptAtlases = 8;

    // A sprite file in the data folder, else a built-in sprite; else a plain colour, said once.
    static std::optional<Pixels> Find(const std::string& name) {
        const std::string file = SpriteFile(name);
        if (file.empty()) {
            engine::Log::Line("sprite \"" + name + "\" is not a plain name: drawn as a plain colour");
            return std::nullopt;
        }
        std::string error;
        if (std::filesystem::exists(file)) {
            if (auto pixels = LoadPng(file, error)) return pixels;
            engine::Log::Line("sprite \"" + name + "\": " + error);
        }
        if (auto pixels = BuiltInSprite(name)) return pixels;
        if (error.empty()) engine::Log::Line("sprite \"" + name + "\" not found: drawn as a plain colour");
        return std::nullopt;
    }

    struct FontAtlas {
        std::unique_ptr<TextAtlas> atlas;  // null when the font could not be baked at this size
        Texture texture;
        long lastUsed = 0;  // the frame it was last drawn with
    };
    std::string fontPath_;
    long frame_ = 0;
    std::map<int, FontAtlas> atlases_;
    std::map<std::string, Texture, std::less<>> sprites_;
};

GlRenderer::GlRenderer(std::string fontPath)
    : fontPath_(std::move(fontPath)),
      gpu_(std::make_unique<Gpu>()),
      textures_(std::make_unique<Textures>(fontPath_)) {}

GlRenderer::~GlRenderer() = default;

size_t GlRenderer::CachedMeshes() const {
    return gpu_->meshes.Size();
}

size_t GlRenderer::CachedFonts() const {
    return textures_->Fonts();
}

void GlRenderer::Draw(const engine::Graphics& graphics, const engine::UiModule& ui) {
    stats_ = {};
    engine::Camera* camera = graphics.MainCamera();
    const Look look = Look::Of(graphics.CurrentEnvironment(), light, camera);

    glViewport(0, 0, engine::Screen::Width(), engine::Screen::Height());
    glClearColor(look.clear.r, look.clear.g, look.clear.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) DrawScene(graphics, ui, *camera, look);
    DrawUi(ui);
    gpu_->meshes.Prune();
    painter_.EndFrame();  // before the fonts, so that no layout outlives its font
    textures_->EndFrame();
    // Handed to the driver now: a caller that draws into its own framebuffer and never swaps would
    // otherwise have the driver hold every frame's buffers until it waits for the GPU.
    glFlush();
}

void GlRenderer::DrawScene(const engine::Graphics& graphics, const engine::UiModule& ui,
                           engine::Camera& camera, const Look& look) {
    Gpu& g = *gpu_;
    const Mat4 view = camera.ViewMatrix();
    const Mat4 viewProjection = camera.ProjectionMatrix() * view;
    const Vec3 eye = camera.node().Position();

    // 1. what there is: meshes in batches, then every textured triangle of the scene in one buffer
    GatherMeshes(graphics, view, viewProjection);
    PlanBatches(draws_, instances_, batches_);
    quads_.clear();
    GatherShadows(graphics, look);
    const size_t shadowEnd = quads_.size();
    GatherStrips(graphics, camera);
    const size_t stripEnd = quads_.size();
    worldUiBatches_.clear();
    GatherWorldCanvases(ui, camera);

    // 2. opaque meshes, with depth
    g.mesh.Use();
    g.mesh.Set("uViewProjection", viewProjection);
    g.mesh.Set("uEye", eye);
    g.mesh.Set("uSunDirection", glm::normalize(look.sunDirection));
    g.mesh.Set("uSunColor", look.sunColor);
    g.mesh.Set("uAmbientSky", look.ambientSky);
    g.mesh.Set("uAmbientGround", look.ambientGround);
    g.mesh.Set("uRimColor", look.rimColor);
    g.mesh.Set("uRimStrength", look.rimStrength);
    g.mesh.Set("uRimPower", look.rimPower);
    g.mesh.Set("uFog", look.fog);
    g.mesh.Set("uFogColor", look.skyHorizon);
    g.mesh.Set("uBones", 1);
    g.bones.Upload(palette_, GL_TEXTURE1);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, g.instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)),
                 instances_.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Front faces are clockwise as seen, and the left-handed projection keeps that winding on screen;
    // the shader turns a back face's normal round.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawMeshBatches(false);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);

    // 3. the sky where no mesh is: at the far plane, it passes only where the depth is still clear
    if (look.sky) {
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        g.sky.Use();
        g.sky.Set("uInverseViewProjection", glm::inverse(viewProjection));
        g.sky.Set("uEye", eye);
        g.sky.Set("uSkyTop", look.skyTop);
        g.sky.Set("uSkyHorizon", look.skyHorizon);
        glBindVertexArray(g.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        ++stats_.drawCalls;
        stats_.vertices += 3;
        glDepthFunc(GL_LESS);
    }

    // 4. what is blended: shadows on the ground, then meshes back to front, lines, particles and labels
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    g.quad.Use();
    g.quad.Set("uMatrix", viewProjection);
    g.quad.Set("uEye", eye);
    g.quad.Set("uFog", look.fog);
    g.quad.Set("uFogColor", look.skyHorizon);
    g.quad.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    g.quads.Upload(quads_);
    g.quad.Set("uFogFadesAlpha", 1.0f);
    DrawQuads(0, shadowEnd, g.blob.Id());
    g.quad.Set("uFogFadesAlpha", 0.0f);

    g.mesh.Use();
    DrawMeshBatches(true);

    glDisable(GL_CULL_FACE);
    g.quad.Use();
    DrawQuads(shadowEnd, stripEnd - shadowEnd, g.particle.Id());
    for (const UiBatch& b : worldUiBatches_)
        DrawQuads(b.first, b.count, b.texture ? b.texture : g.white.Id());
    glBindVertexArray(0);

    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void GlRenderer::GatherMeshes(const engine::Graphics& graphics, const Mat4& view,
                              const Mat4& viewProjection) {
    draws_.clear();
    palette_.clear();
    lines_.clear();
    // The one walk of the renderers this frame: lines are kept for the strips.
    graphics.Renderers(renderers_);
    for (engine::Renderer* r : renderers_) {
        const engine::Renderer::Kind kind = r->kind();
        if (kind == engine::Renderer::Kind::Line) {
            lines_.push_back(static_cast<engine::LineRenderer*>(r));
            continue;
        }
        if (kind == engine::Renderer::Kind::Other || !r->IsVisible()) continue;
        const engine::Material* m = FirstMaterial(*r);
        const float fade = std::clamp(BlockFloat(*r, m, "_PosSlider", 1), 0.0f, 1.0f);
        if (fade <= 0) continue;  // faded out
        Mat4 model(1), place(1);
        const GpuMesh* mesh = nullptr;
        float skin = -1;
        if (kind == engine::Renderer::Kind::SkinnedMesh) {
            auto* skinned = static_cast<engine::SkinnedMeshRenderer*>(r);
            if (!skinned->sharedMesh) continue;
            int rigidSlot = -1;
            mesh = &gpu_->meshes.GetSkinned(skinned->sharedMesh, rigidSlot, place);
            if (mesh->Empty()) continue;
            // Its matrices take it into the world: one of them alone for a rigid limb, else the
            // palette's, blended per vertex by the shader.
            if (rigidSlot >= 0) {
                model = skinned->SkinMatrix(static_cast<size_t>(rigidSlot));
            } else {
                skin = static_cast<float>(palette_.size());
                skinned->AppendSkinMatrices(palette_);
            }
        } else {
            auto* meshRenderer = static_cast<engine::MeshRenderer*>(r);
            if (!meshRenderer->mesh) continue;
            mesh = &gpu_->meshes.Get(meshRenderer->mesh, place);
            model = r->node().LocalToWorld();
        }
        if (!mesh || mesh->Empty()) continue;
        const float determinant = glm::determinant(glm::mat3(model));
        if (std::abs(determinant) < 1e-12f) {  // scaled flat to nothing
            if (skin >= 0) palette_.resize(static_cast<size_t>(skin));
            continue;
        }

        // The shape's own size and place come first, then the renderer's.
        if (skin >= 0) {
            for (size_t k = static_cast<size_t>(skin); k < palette_.size(); ++k) palette_[k] *= place;
        } else {
            model *= place;
            // Its bones may take a mesh skinned on the GPU anywhere; any other is left out when it is
            // wholly out of view, which spares the driver its vertices.
            if (OutsideView(viewProjection * model)) {
                ++stats_.culled;
                continue;
            }
        }

        MeshDraw d;
        d.mesh = mesh;
        d.surface = SurfaceOf(m);
        d.blended = (m && m->IsTransparent()) || fade < 1;
        d.mirrored = skin < 0 && determinant * glm::determinant(glm::mat3(place)) < 0;
        if (d.blended) d.depth = (view * Vec4(r->WorldBounds().Center(), 1)).z;
        d.instance.model = model;
        d.instance.normal = glm::transpose(glm::inverse(glm::mat3(model)));
        const Color c = MainColor(*r, m);
        d.instance.color = {c.r, c.g, c.b, c.a};
        const float fill = BlockFloat(*r, m, "_Fill", 2);
        d.instance.params = {fill >= 2 ? 2 : std::clamp(fill, 0.0f, 1.0f), fade, mesh->MinX(), mesh->MaxX()};
        d.instance.skin = skin;
        draws_.push_back(d);
    }
}

void GlRenderer::GatherShadows(const engine::Graphics& graphics, const Look& look) {
    for (engine::BlobShadow* s : graphics.Shadows()) {
        if (!s->IsActiveAndEnabled()) continue;
        const Vec3 at = s->node().Position();
        const float height = at.y - look.groundHeight;
        const float strength = s->StrengthAt(height), radius = s->RadiusAt(height);
        if (strength <= 0 || radius <= 0) continue;
        // Just above the ground so that the depth test keeps it on top of it.
        const Vec3 centre(at.x, look.groundHeight + 0.02f, at.z);
        const Color c{0, 0, 0, strength};
        PushQuad(quads_, {centre + Vec3(-radius, 0, -radius), {0, 1}, c},
                 {centre + Vec3(radius, 0, -radius), {1, 1}, c},
                 {centre + Vec3(radius, 0, radius), {1, 0}, c},
                 {centre + Vec3(-radius, 0, radius), {0, 0}, c});
    }
}

void GlRenderer::GatherStrips(const engine::Graphics& graphics, engine::Camera& camera) {
    const Vec3 eye = camera.node().Position();
    const Vec3 right = camera.node().Right(), up = camera.node().Up();

    // Lines: at each point the strip spreads across the line and across the view towards it; they use
    // the solid middle of the particle disc.
    for (engine::LineRenderer* line : lines_) {
        if (!line->IsVisible() || line->positionCount() < 2) continue;
        const std::vector<Vec3> points = line->WorldPositions();
        const Color tint = MainColor(*line, FirstMaterial(*line));
        std::vector<float> along(points.size(), 0);
        for (size_t i = 1; i < points.size(); ++i)
            along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
        const float total = along.back();
        QuadVertex previous[2];
        for (size_t i = 0; i < points.size(); ++i) {
            const float t =
                total > 0 ? along[i] / total : static_cast<float>(i) / static_cast<float>(points.size() - 1);
            const Vec3 tangent = points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
            Vec3 side = glm::cross(tangent, eye - points[i]);
            side = glm::length(side) > 1e-6f ? glm::normalize(side) : right;
            const float halfWidth = 0.5f * (line->startWidth + (line->endWidth - line->startWidth) * t);
            const Color c = engine::Lerp(line->startColor, line->endColor, t) * tint;
            const QuadVertex a{points[i] - side * halfWidth, {0.5f, 0.5f}, c},
                b{points[i] + side * halfWidth, {0.5f, 0.5f}, c};
            if (i > 0) PushQuad(quads_, previous[0], previous[1], b, a);
            previous[0] = a;
            previous[1] = b;
        }
    }

    // Particles: squares facing the camera, rounded by the disc.
    for (engine::ParticleEffect* effect : graphics.Particles()) {
        if (!effect->IsActiveAndEnabled()) continue;
        for (const engine::ParticleEffect::Particle& p : effect->Particles()) {
            const Color c = effect->ColorOf(p);
            const Vec3 dx = right * (p.size * 0.5f), dy = up * (p.size * 0.5f);
            PushQuad(quads_, {p.position - dx - dy, {0, 1}, c}, {p.position + dx - dy, {1, 1}, c},
                     {p.position + dx + dy, {1, 0}, c}, {p.position - dx + dy, {0, 0}, c});
        }
    }
}

namespace {

// World units per canvas pixel: fixed, or as many as keep a pixel its size on screen at the canvas's
// depth.
float WorldCanvasUnit(const engine::Canvas& canvas, const engine::Camera& camera, Vec3 origin) {
    if (canvas.screenPixelSize <= 0) return 1 / std::max(canvas.pixelsPerUnit, 1e-6f);
    const float depth = std::max(glm::dot(origin - camera.node().Position(), camera.node().Forward()), 0.05f);
    const float viewHeight = 2 * depth * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    return canvas.screenPixelSize * viewHeight / static_cast<float>(std::max(engine::Screen::Height(), 1));
}

}  // namespace

void GlRenderer::GatherWorldCanvases(const engine::UiModule& ui, engine::Camera& camera) {
    // Farthest first, as they blend over each other; equal depths keep their enable order. The few
    // canvases come mostly in last frame's order, which an insertion sort keeps in one pass.
    ui.WorldCanvases(canvasList_);
    const Mat4 view = camera.ViewMatrix();
    canvasDepths_.clear();
    for (engine::Canvas* c : canvasList_)
        canvasDepths_.push_back({(view * Vec4(c->node().Position(), 1)).z, c});
    for (size_t i = 1; i < canvasDepths_.size(); ++i)
        for (size_t j = i; j > 0 && canvasDepths_[j - 1].first < canvasDepths_[j].first; --j)
            std::swap(canvasDepths_[j - 1], canvasDepths_[j]);
    for (const auto& [canvasDepth, canvas] : canvasDepths_) {
        widgets_.Clear();
        widgets_.Add(*canvas);
        painter_.Paint(widgets_, *textures_, false);
        const engine::Node& n = canvas->node();
        const Vec3 origin = n.Position(), eye = camera.node().Position();
        const float unit = WorldCanvasUnit(*canvas, camera, origin);
        const Vec3 right = (canvas->faceCamera ? camera.node().Right() : n.Right()) * unit;
        const Vec3 up = (canvas->faceCamera ? camera.node().Up() : n.Up()) * unit;
        for (const UiBatch& b : painter_.Batches()) {
            if (worldUiBatches_.empty() || worldUiBatches_.back().texture != b.texture)
                worldUiBatches_.push_back({b.texture, quads_.size(), 0});
            for (size_t i = b.first; i < b.first + b.count; ++i) {
                const UiVertex& v = painter_.Vertices()[i];
                const Vec3 p = origin + right * v.position.x + up * v.position.y;
                // Along the line of sight, so that only its depth changes: a label on a surface is
                // not cut by it.
                const Vec3 toEye = eye - p;
                const float pull = std::min(engine::Canvas::kDepthPull, glm::length(toEye) * 0.5f);
                quads_.push_back({p + glm::normalize(toEye) * pull, v.uv, v.color});
            }
            worldUiBatches_.back().count += b.count;
        }
    }
}

void GlRenderer::DrawMeshBatches(bool blended) {
    Gpu& g = *gpu_;
    // The state is set only where it changes from the batch before: batches come grouped by surface,
    // and the driver checks its state again after each change.
    bool first = true, culled = false, mirrored = false;
    Surface surface = Surface::Lit;
    for (const MeshBatch& b : batches_) {
        if (b.blended != blended) continue;
        // A blended mesh shows its front faces only, or a box would blend in twice; a flat one shows
        // both sides. An opaque closed one hides its back faces itself, so they are not drawn; one
        // skinned on the GPU is never culled, as its bones may mirror it.
        const bool cull = !b.mesh->Flat() && (blended || (b.mesh->Closed() && !b.mesh->Skinned()));
        if (first || cull != culled) {
            if (cull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        if (first || b.mirrored != mirrored) glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        if (first || b.surface != surface) {
            g.mesh.Set("uLit", b.surface == Surface::Unlit ? 0.0f : 1.0f);
            g.mesh.Set("uGrid", b.surface == Surface::Ground ? 0.12f : 0.0f);
        }
        first = false;
        culled = cull;
        mirrored = b.mirrored;
        surface = b.surface;
        b.mesh->DrawInstanced(g.instances, b.first * sizeof(MeshInstance), static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
        ++stats_.meshBatches;
        stats_.meshes += static_cast<int>(b.count);
        stats_.vertices += b.mesh->IndexCount() * static_cast<int>(b.count);
    }
    glBindVertexArray(0);
}

void GlRenderer::DrawQuads(size_t first, size_t count, unsigned texture) {
    if (count == 0) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Set only when it changes: most of the frame's quads draw from colour textures.
    const float coverage = textures_->IsCoverage(texture) ? 1.0f : 0.0f;
    if (coverage != quadCoverage_) gpu_->quad.Set("uCoverage", coverage);
    quadCoverage_ = coverage;
    gpu_->quads.Draw(first, count);
    ++stats_.drawCalls;
    stats_.vertices += static_cast<int>(count);
}

void GlRenderer::DrawUi(const engine::UiModule& ui) {
    ui.DrawList(widgets_);
    painter_.Paint(widgets_, *textures_);
    if (painter_.Vertices().empty()) return;
    Gpu& g = *gpu_;
    quads_.clear();
    for (const UiVertex& v : painter_.Vertices()) quads_.push_back({Vec3(v.position, 0), v.uv, v.color});
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    g.quad.Use();
    g.quad.Set("uMatrix", PixelProjection());
    g.quad.Set("uFog", Vec2(0));
    g.quad.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    g.quads.Upload(quads_);
    for (const UiBatch& b : painter_.Batches())
        DrawQuads(b.first, b.count, b.texture ? b.texture : g.white.Id());
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace render
