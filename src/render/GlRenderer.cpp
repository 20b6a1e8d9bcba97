/*
 * Draws one frame with OpenGL: clears the window, draws the scene through the main camera, then
 * lays the UI over it. Opaque meshes come first, then transparent ones, then lines and particles,
 * because the blended ones are tested against the depth the opaque ones left. The GL objects live
 * in Gpu, so a GL context must be current when a GlRenderer is made, used and destroyed. Blend,
 * cull and depth state carries over between steps: DrawStrips sets none and relies on what
 * DrawScene left.
 */
#include "render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/UiModule.h"
#include "render/MeshCache.h"
#include "render/Shader.h"
#include "render/TextAtlas.h"

namespace render {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

namespace {

// The normal has a matrix of its own, because under an uneven scale the model matrix would tilt it
// off the surface. Its length is put right in the fragment shader, after interpolation.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// uLit mixes the plain colour (0) with the lit one (1), so one program serves both kinds of
// material. The light direction is the way the light travels, hence the minus. With ambient 0.3,
// intensity 1 and a normal 60 degrees off the light, the colour is scaled by 0.3 + 0.5 = 0.8.
constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform float uIntensity;
uniform float uAmbient;
uniform float uLit;
out vec4 fragColor;
void main() {
    // A zero normal (a vertex on no triangle) gets the ambient light only.
    float len2 = dot(vNormal, vNormal);
    vec3 n = len2 > 1e-12 ? vNormal * inversesqrt(len2) : vec3(0.0);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 lit = uColor.rgb * (uAmbient + uIntensity * diffuse);
    fragColor = vec4(clamp(mix(uColor.rgb, lit, uLit), 0.0, 1.0), clamp(uColor.a, 0.0, 1.0));
}
)";

// Lines and particles: world-space vertices with a colour; the uv rounds a particle's quad into a soft
// disc and stays at the centre for lines.
constexpr const char* kStripVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// r is 0 at the centre of a quad and 1 at the middle of an edge. Alpha is full up to 0.85 and
// fades to 0 at 1, so the corners, at about 1.41, vanish.
constexpr const char* kStripFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    fragColor = clamp(vColor, 0.0, 1.0) * vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.85, 1.0, r));
}
)";

// Positions are in pixels from the bottom left, y up. On a screen 800 wide, x = 600 becomes 600 /
// 800 * 2 - 1 = 0.5.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture's red channel scales alpha alone, so the 1x1 white texture leaves a colour as it is.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uCoverage;
out vec4 fragColor;
void main() {
    fragColor = clamp(vColor, 0.0, 1.0) * vec4(1.0, 1.0, 1.0, texture(uCoverage, vUv).r);
}
)";

struct StripVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};
// StreamBuffer reads vertices as tightly packed floats, so padding or a new member would shift the
// attributes: 3 + 2 + 4 = 9 here, 2 + 2 + 4 = 8 for the UI.
static_assert(sizeof(StripVertex) == 9 * sizeof(float));
static_assert(sizeof(UiVertex) == 8 * sizeof(float));

// A vertex buffer refilled every frame, with float attributes of the given widths.
class StreamBuffer {
  public:
    // Widths count floats: {3, 2, 4} gives a stride of 9 and offsets 0, 3 and 5, at shader
    // locations 0, 1 and 2. The vertex array remembers this layout and the buffer it reads from,
    // so Draw has just the array to bind.
    explicit StreamBuffer(std::initializer_list<int> widths) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        int stride = 0;
        for (int w : widths) stride += w;
        GLuint index = 0;
        size_t offset = 0;
        for (int w : widths) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index++, w, GL_FLOAT, GL_FALSE,
                                  stride * static_cast<GLsizei>(sizeof(float)),
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += static_cast<size_t>(w);
        }
        glBindVertexArray(0);
    }
    ~StreamBuffer() {
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
    }
    // The object owns two GL names, which a copy would delete a second time.
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Replaces the whole content, so batches have to be uploaded together and drawn as ranges. V
    // must match the widths given to the constructor.
    template <class V>
    void Upload(const std::vector<V>& vertices) {
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(V)), vertices.data(),
                     GL_STREAM_DRAW);
    }
    void Draw(size_t first, size_t count) const {
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
        glBindVertexArray(0);
    }

  private:
    GLuint vao_ = 0, vbo_ = 0;
};

// Makes a texture with one byte per pixel and leaves it bound; the caller has to delete it.
GLuint MakeCoverageTexture(int width, int height, const unsigned char* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows come without padding. At GL's default alignment of 4, a row 5 pixels wide would be read
    // as 8 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// A "_Color" in the renderer's property block goes before the material's colour, which tints one
// renderer without changing a shared material.
Color MainColor(const engine::Renderer& r, const engine::Material* m) {
    const Color base = m ? m->color : Color::White();
    return r.propertyBlock().GetColor("_Color", base);
}

}  // namespace

struct GlRenderer::Gpu {
    Shader mesh{"Standard", kMeshVertex, kMeshFragment};
    Shader strip{"Strip", kStripVertex, kStripFragment};
    Shader ui{"UI", kUiVertex, kUiFragment};
    MeshCache meshes;
    GpuMesh skinned;  // refilled for every skinned renderer as it is drawn
    engine::Mesh baked;
    StreamBuffer strips{3, 2, 4};
    StreamBuffer uiBuffer{2, 2, 4};
    GLuint white = 0;
    struct Atlas {
        std::unique_ptr<TextAtlas> atlas;  // null when the font could not be baked at this size
        GLuint texture = 0;
    };
    // Keyed by font size; entries stay until the renderer is destroyed.
    std::map<int, Atlas> atlases;

    Gpu() {
        const unsigned char full = 255;
        white = MakeCoverageTexture(1, 1, &full);
    }
    ~Gpu() {
        glDeleteTextures(1, &white);
        // A size whose font failed has texture 0, which glDeleteTextures ignores.
        for (auto& [size, a] : atlases) glDeleteTextures(1, &a.texture);
    }
};

// One mesh draw of the frame.
struct GlRenderer::Item {
    engine::Renderer* renderer;
    const engine::Material* material;
    float depth;  // view-space distance of the bounds' centre
};

GlRenderer::GlRenderer(std::string fontPath)
    : fontPath_(std::move(fontPath)), gpu_(std::make_unique<Gpu>()) {}

// Defined here because unique_ptr needs the complete Gpu to delete it.
GlRenderer::~GlRenderer() = default;

size_t GlRenderer::CachedMeshes() const {
    return gpu_->meshes.Size();
}

void GlRenderer::Draw(const engine::Graphics& graphics, const engine::UiModule& ui) {
    glViewport(0, 0, engine::Screen::Width(), engine::Screen::Height());
    engine::Camera* camera = graphics.MainCamera();
    const Color bg = camera ? camera->backgroundColor : Color::Black();
    glClearColor(bg.r, bg.g, bg.b, 1);
    // glClear leaves the depth buffer untouched while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) DrawScene(graphics, *camera);
    DrawUi(ui);
    // Comes last, when the references handed out by Get are no longer in use.
    gpu_->meshes.Prune();
}

void GlRenderer::DrawScene(const engine::Graphics& graphics, engine::Camera& camera) {
    const Mat4 view = camera.ViewMatrix();
    const Mat4 viewProjection = camera.ProjectionMatrix() * view;

    // Opaque meshes in enable order; transparent ones after them, farthest first.
    std::vector<Item> opaque, transparent;
    for (engine::Renderer* r : graphics.Renderers()) {
        // DrawStrips builds the geometry of lines.
        if (!r->IsVisible() || dynamic_cast<engine::LineRenderer*>(r)) continue;
        const engine::Material* m = r->sharedMaterial().get();
        // In the left-handed view z grows away from the eye. The centre stands for the whole mesh,
        // so transparent meshes that cut through each other are still ordered as wholes.
        const float depth = (view * engine::Vec4(r->WorldBounds().Center(), 1)).z;
        (m && m->IsTransparent() ? transparent : opaque).push_back({r, m, depth});
    }
    // The stable sort keeps meshes of equal depth in enable order, so they do not swap places
    // between frames.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });

    Gpu& g = *gpu_;
    g.mesh.Use();
    g.mesh.Set("uLightDirection", glm::normalize(light.direction));
    g.mesh.Set("uIntensity", light.intensity);
    g.mesh.Set("uAmbient", light.ambient);
    // Draws one item under the state set by the caller, so both passes can share it. A renderer of
    // another kind leaves gpuMesh null and is skipped, as is an empty mesh.
    auto drawItem = [&](const Item& item) {
        Mat4 model(1);
        const GpuMesh* gpuMesh = nullptr;
        if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(item.renderer)) {
            // The baked mesh is in the renderer's space without its scale.
            skinned->BakeMesh(g.baked);
            // One buffer serves the skinned renderers in turn: it is drawn before the next one is
            // baked over it.
            g.skinned.Upload(g.baked);
            gpuMesh = &g.skinned;
            model = glm::translate(Mat4(1), skinned->node().Position()) *
                    glm::mat4_cast(skinned->node().Rotation());
        } else if (auto* meshRenderer = dynamic_cast<engine::MeshRenderer*>(item.renderer)) {
            if (!meshRenderer->mesh) return;
            gpuMesh = &g.meshes.Get(meshRenderer->mesh);
            model = item.renderer->node().LocalToWorld();
        }
        if (!gpuMesh || gpuMesh->Empty()) return;
        const glm::mat3 linear(model);
        // The inverse below needs a determinant other than 0. A uniform scale of 0.001 gives 1e-9
        // and is drawn; 0.00001 gives 1e-15 and is not.
        if (std::abs(glm::determinant(linear)) < 1e-12f) return;  // scaled flat to nothing
        const Color c = MainColor(*item.renderer, item.material);
        g.mesh.Set("uMvp", viewProjection * model);
        // The inverse transpose keeps normals at right angles to the surface: a scale of (2, 1, 1)
        // halves the normal's x.
        g.mesh.Set("uNormalMatrix", glm::transpose(glm::inverse(linear)));
        g.mesh.Set("uColor", engine::Vec4(c.r, c.g, c.b, c.a));
        // A mesh without a material counts as lit.
        g.mesh.Set("uLit", item.material && item.material->shader == "Unlit" ? 0.0f : 1.0f);
        gpuMesh->Draw();
    };

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // opaque meshes need not be closed; the depth test sorts what shows
    glDisable(GL_BLEND);
    for (const Item& item : opaque) drawItem(item);
    // A transparent mesh shows its front faces only, or a box would blend in twice. Front faces are
    // clockwise as seen, and the left-handed projection keeps that winding on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are tested against the opaque depth but leave none of their own, or a near
    // pane would cut out particles behind it that are drawn later.
    glDepthMask(GL_FALSE);
    for (const Item& item : transparent) drawItem(item);
    // Strips may face either way, so culling ends before them.
    glDisable(GL_CULL_FACE);
    DrawStrips(graphics, camera);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

// Builds triangles in world space for lines first, then for particles, and draws them in one call.
// They are not sorted by depth: they blend in the order they are added.
void GlRenderer::DrawStrips(const engine::Graphics& graphics, engine::Camera& camera) {
    const Vec3 eye = camera.node().Position();
    const Vec3 right = camera.node().Right(), up = camera.node().Up();
    std::vector<StripVertex> vertices;

    // Lines: at each point the strip spreads across the line and across the view towards it.
    for (engine::Renderer* r : graphics.Renderers()) {
        auto* line = dynamic_cast<engine::LineRenderer*>(r);
        // With no points, along.back() would read an empty vector; with one, t would be 0 / 0.
        if (!line || !line->IsVisible() || line->positionCount() < 2) continue;
        const std::vector<Vec3> points = line->WorldPositions();
        const Color tint = MainColor(*line, line->sharedMaterial().get());
        // Distance along the line up to each point, so that width and colour change by length and
        // not by point count. Points at x = 0, 1 and 4 give t = 0, 0.25 and 1. If the points
        // coincide, t goes by index.
        std::vector<float> along(points.size(), 0);
        for (size_t i = 1; i < points.size(); ++i)
            along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
        const float total = along.back();
        std::vector<StripVertex> pairs;
        for (size_t i = 0; i < points.size(); ++i) {
            const float t =
                total > 0 ? along[i] / total : static_cast<float>(i) / static_cast<float>(points.size() - 1);
            // Runs from the previous point to the next; at the ends the point itself stands in for
            // the missing neighbour.
            const Vec3 tangent = points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
            Vec3 side = glm::cross(tangent, eye - points[i]);
            // The cross product vanishes where the line runs straight at the eye or its neighbours
            // coincide; normalising it would give NaN.
            side = glm::length(side) > 1e-6f ? glm::normalize(side) : right;
            const float halfWidth = 0.5f * (line->startWidth + (line->endWidth - line->startWidth) * t);
            const Color c = engine::Lerp(line->startColor, line->endColor, t) * tint;
            pairs.push_back({points[i] - side * halfWidth, {0.5f, 0.5f}, c});
            pairs.push_back({points[i] + side * halfWidth, {0.5f, 0.5f}, c});
        }
        // Two vertices per point, so a step of 2 is one segment. Three points give 6 entries and
        // quads at i = 0 and 2, each split along the diagonal from i to i + 3.
        for (size_t i = 0; i + 3 < pairs.size(); i += 2)
            vertices.insert(vertices.end(),
                            {pairs[i], pairs[i + 1], pairs[i + 3], pairs[i], pairs[i + 3], pairs[i + 2]});
    }

    // Particles: squares facing the camera, rounded by the shader.
    for (engine::ParticleEffect* effect : graphics.Particles()) {
        if (!effect->IsActiveAndEnabled()) continue;
        for (const engine::ParticleEffect::Particle& p : effect->Particles()) {
            const Color c = effect->ColorOf(p);
            const Vec3 dx = right * (p.size * 0.5f), dy = up * (p.size * 0.5f);
            const StripVertex a{p.position - dx - dy, {0, 0}, c}, b{p.position + dx - dy, {1, 0}, c},
                d{p.position + dx + dy, {1, 1}, c}, e{p.position - dx + dy, {0, 1}, c};
            vertices.insert(vertices.end(), {a, b, d, a, d, e});
        }
    }
    if (vertices.empty()) return;
    gpu_->strip.Use();
    gpu_->strip.Set("uViewProjection", camera.ProjectionMatrix() * camera.ViewMatrix());
    gpu_->strips.Upload(vertices);
    gpu_->strips.Draw(0, vertices.size());
}

// Bakes the atlas at the first request for a size and returns null if that fails. The map entry
// stays either way, so a failed size is not tried again and its error is logged once.
const TextAtlas* GlRenderer::AtlasFor(int fontSize) {
    auto [it, added] = gpu_->atlases.try_emplace(fontSize);
    if (added) {
        std::string error;
        it->second.atlas = TextAtlas::Bake(fontPath_, fontSize, error);
        if (it->second.atlas) {
            const TextAtlas& a = *it->second.atlas;
            it->second.texture = MakeCoverageTexture(a.Width(), a.Height(), a.Pixels().data());
        } else {
            engine::Log::Line("text is not drawn: " + error);
        }
    }
    return it->second.atlas.get();
}

void GlRenderer::DrawUi(const engine::UiModule& ui) {
    // Painting calls back into AtlasFor, which may create and bind textures, so it comes before
    // the bindings below.
    painter_.Paint(ui.DrawList(), [this](int size) { return AtlasFor(size); });
    if (painter_.Vertices().empty()) return;
    Gpu& g = *gpu_;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    g.ui.Use();
    g.ui.Set("uScreen", Vec2(engine::Screen::Width(), engine::Screen::Height()));
    g.ui.Set("uCoverage", 0);
    glActiveTexture(GL_TEXTURE0);
    // One upload holds the whole UI; the batches draw ranges of it in order, so later ones cover
    // earlier ones.
    g.uiBuffer.Upload(painter_.Vertices());
    for (const UiBatch& batch : painter_.Batches()) {
        // Font size 0 selects the white texture. For other sizes, at() relies on the entry
        // AtlasFor made during Paint and throws if there is none.
        const GLuint texture = batch.fontSize == 0 ? g.white : g.atlases.at(batch.fontSize).texture;
        glBindTexture(GL_TEXTURE_2D, texture);
        g.uiBuffer.Draw(batch.first, batch.count);
    }
    glDisable(GL_BLEND);
}

}  // namespace render
