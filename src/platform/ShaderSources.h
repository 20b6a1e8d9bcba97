#pragma once

// The renderer's GLSL, written for both GLSL 3.30 core and GLSL ES 3.00 (Shader puts the version line
// in front).

namespace render::shaders {

// Meshes, drawn instanced: each instance brings its model and normal matrices, colour and the
// "_Fill" / "_PosSlider" values with the object-space x range the fill runs over. A skinned instance
// also brings where its matrices start in the bone palette (4 texels a matrix, 1024 texels a row);
// each of its vertices blends up to four of them by its weights.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aBoneSlots;
layout(location = 3) in vec4 aBoneWeights;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec3 aNormal0;
layout(location = 9) in vec3 aNormal1;
layout(location = 10) in vec3 aNormal2;
layout(location = 11) in vec4 aColor;
layout(location = 12) in vec4 aParams;  // fill, fade, fill range start and end along x
layout(location = 13) in float aSkin;   // the instance's first palette matrix; below 0 when not skinned
uniform mat4 uViewProjection;
uniform highp sampler2D uBones;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out float vFill;
out float vFade;
mat4 Bone(float slot) {
    int texel = int(aSkin + slot + 0.5) * 4;
    ivec2 at = ivec2(texel % 1024, texel / 1024);
    return mat4(texelFetch(uBones, at, 0), texelFetch(uBones, at + ivec2(1, 0), 0),
                texelFetch(uBones, at + ivec2(2, 0), 0), texelFetch(uBones, at + ivec2(3, 0), 0));
}
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 normalMatrix = mat3(aNormal0, aNormal1, aNormal2);
    if (aSkin >= 0.0) {
        mat4 skin = aBoneWeights.x * Bone(aBoneSlots.x);
        if (aBoneWeights.y > 0.0) skin += aBoneWeights.y * Bone(aBoneSlots.y);
        if (aBoneWeights.z > 0.0) skin += aBoneWeights.z * Bone(aBoneSlots.z);
        if (aBoneWeights.w > 0.0) skin += aBoneWeights.w * Bone(aBoneSlots.w);
        model = model * skin;
        normalMatrix = normalMatrix * transpose(inverse(mat3(skin)));
    }
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalMatrix * aNormal;
    // Made whole again at its vertex, as a mesh at its own size or in a pose has it.
    float len2 = dot(vNormal, vNormal);
    if (len2 > 1e-24) vNormal *= inversesqrt(len2);
    vColor = aColor;
    float range = max(aParams.w - aParams.z, 1e-6);
    vFill = aParams.x - (aPosition.x - aParams.z) / range;
    vFade = aParams.y;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in float vFill;
in float vFade;
uniform float uLit;
uniform float uGrid;
uniform vec3 uEye;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uRimColor;
uniform float uRimStrength;
uniform float uRimPower;
uniform vec2 uFog;  // start, end; no fog when end <= start
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 albedo = clamp(vColor.rgb, 0.0, 1.0);
    if (vFill < 0.0) albedo *= 0.3;  // a bar's empty share
    if (uGrid > 0.0) {
        // Faint lines every 4 units on the ground, as wide as a pixel wherever they are.
        vec2 cell = vWorld.xz * 0.25;
        vec2 line = abs(fract(cell - 0.5) - 0.5) / max(fwidth(cell), vec2(1e-4));
        albedo *= 1.0 - uGrid * (1.0 - min(min(line.x, line.y), 1.0));
    }
    // A zero normal (a vertex on no triangle) gets the ambient light only.
    float len2 = dot(vNormal, vNormal);
    vec3 n = len2 > 1e-12 ? vNormal * inversesqrt(len2) : vec3(0.0);
    if (!gl_FrontFacing) n = -n;  // the back of a flat mesh
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 lit = albedo * (ambient + uSunColor * max(dot(n, -uSunDirection), 0.0));
    vec3 toEye = uEye - vWorld;
    float distance = length(toEye);
    if (len2 > 1e-12 && uRimStrength > 0.0) {
        float facing = max(dot(n, toEye / max(distance, 1e-6)), 0.0);
        lit += uRimColor * uRimStrength * pow(1.0 - facing, uRimPower);
    }
    vec3 colour = mix(albedo, lit, uLit);
    if (uFog.y > uFog.x) colour = mix(colour, uFogColor, clamp((distance - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0));
    fragColor = vec4(clamp(colour, 0.0, 1.0), clamp(vColor.a * vFade, 0.0, 1.0));
}
)";

// Textured, coloured triangles: the UI in screen pixels, and in the scene lines, particles, blob shadows
// and world canvases. A coverage texture (text: one byte a pixel) reads as white with that alpha.
inline constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kQuadFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform vec2 uFog;  // start, end; no fog when end <= start
uniform vec3 uFogColor;
uniform float uFogFadesAlpha;  // shadows thin out in the fog instead of taking its colour
uniform float uCoverage;       // 1: uTexture holds coverage in its red channel
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uCoverage > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
    vec4 c = clamp(vColor, 0.0, 1.0) * t;
    if (uFog.y > uFog.x) {
        float f = clamp((distance(uEye, vWorld) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        if (uFogFadesAlpha > 0.0) c.a *= 1.0 - f;
        else c.rgb = mix(c.rgb, uFogColor, f);
    }
    fragColor = c;
}
)";

// The sky: one triangle over the screen; each pixel's view direction picks its colour, from the
// horizon colour at eye level (and below) to the top colour straight up.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - uEye);
    float up = clamp(direction.y, 0.0, 1.0);
    fragColor = vec4(mix(uSkyHorizon, uSkyTop, pow(up, 0.55)), 1.0);
}
)";

}  // namespace render::shaders
