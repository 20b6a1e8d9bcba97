/*
 * Supplies sprite pixels from two sources, formulas and PNG files, both as RGBA with the top row
 * first. A built-in sprite is a function from a point to an alpha value, which Paint samples once
 * per pixel. LoadPng decodes a file through stb_image, and SpriteFile only builds a path, without
 * looking whether a file is there.
 */
#include "platform/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/core/Scene.h"
#include "engine/data/DataDirectory.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace render {

namespace {

constexpr int kSide = 128;

// Smoothstep: 0 up to edge0, 1 from edge1 on, with a flat slope at both ends. The edges must
// differ, since their distance is the divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A white square sprite whose alpha is `shape` of the point (x, y) in [-1, 1]², y up.
Pixels Paint(const std::function<float(float x, float y)>& shape) {
    // All bytes start at 255, so the loop writes only alpha and the colour stays white.
    Pixels p{kSide, kSide, std::vector<unsigned char>(static_cast<size_t>(kSide * kSide * 4), 255)};
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column) {
            // Samples at pixel centres: column 0 gives x = -0.996 and column 127 gives 0.996.
            const float x = (static_cast<float>(column) + 0.5f) / kSide * 2 - 1;
            const float y = 1 - (static_cast<float>(row) + 0.5f) / kSide * 2;
            const float alpha = std::clamp(shape(x, y), 0.0f, 1.0f);
            p.rgba[static_cast<size_t>((row * kSide + column) * 4 + 3)] =
                static_cast<unsigned char>(std::lround(alpha * 255));
        }
    return p;
}

// Anti-aliased edges one pixel wide.
constexpr float kPixel = 2.0f / kSide;

}  // namespace

std::optional<Pixels> BuiltInSprite(const std::string& name) {
    if (name == "Circle")
        return Paint([](float x, float y) { return 1 - Smooth(1 - 2 * kPixel, 1, std::hypot(x, y)); });
    if (name == "Ring")
        return Paint([](float x, float y) {
            const float r = std::hypot(x, y);
            return (1 - Smooth(1 - 2 * kPixel, 1, r)) * Smooth(0.72f, 0.72f + 2 * kPixel, r);
        });
    if (name == "Glow")
        return Paint([](float x, float y) {
            // Without the cap at 1, the square would rise again in the corners, beyond the circle.
            const float r = std::min(std::hypot(x, y), 1.0f);
            return (1 - r) * (1 - r);
        });
    if (name == "Blob")
        return Paint([](float x, float y) {
            const float r2 = x * x + y * y;
            return std::exp(-3 * r2) * (1 - Smooth(0.75f, 1, std::sqrt(r2)));
        });
    // The middle of an edge (r = 1) gets alpha 0.5; the corners (r near 1.41) are almost opaque.
    if (name == "Vignette")
        return Paint([](float x, float y) { return Smooth(0.55f, 1.45f, std::hypot(x, y)); });
    if (name == "Burst")
        return Paint([](float x, float y) {
            // Eight points, the long ones on the axes; the edge is the star's radius at this angle.
            const float angle = std::atan2(y, x);
            // Peaks every 45 degrees. On an axis points is 1 and the edge 1.0; on a diagonal the
            // second term vanishes, leaving 0.7 and an edge of about 0.77; halfway between them
            // the edge drops to 0.22.
            const float wave = std::abs(std::cos(4 * angle));
            const float points =
                std::pow(wave, 6.0f) * 0.7f + std::pow(std::abs(std::cos(2 * angle)), 40.0f) * 0.3f;
            const float edge = 0.22f + 0.78f * points;
            return 1 - Smooth(edge - 3 * kPixel, edge, std::hypot(x, y));
        });
    return std::nullopt;
}

std::optional<Pixels> LoadPng(const std::string& path, std::string& error) {
    int width = 0, height = 0, channels = 0;
    // The flip setting is global to stb_image, so it is set before the load to keep the top row
    // first.
    stbi_set_flip_vertically_on_load(0);
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "not an image");
        return std::nullopt;
    }
    // The 4 passed to stbi_load forces four bytes a pixel whatever the file holds, so this size
    // fits greyscale and RGB images too. The pixels are copied because stb's buffer is freed next.
    Pixels p{width, height, std::vector<unsigned char>(data, data + static_cast<size_t>(width) * height * 4)};
    stbi_image_free(data);
    return p;
}

std::string SpriteFile(const std::string& name) {
    if (!engine::SceneManager::IsPlainName(name)) return "";
    return engine::DataDirectory() + "/sprites/" + name + ".png";
}

}  // namespace render
