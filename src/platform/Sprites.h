#pragma once

#include <optional>
#include <string>
#include <vector>

namespace render {

/// RGBA pixels, four bytes a pixel, rows from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

/// The sprites the game draws without image files: "Circle" (a disc), "Ring", "Glow" (a soft round
/// falloff), "Burst" (an eight-pointed star, the hit marker), "Vignette" (clear in the middle, dark
/// towards the edges) and "Blob" (a blob shadow), all white with their shape in the alpha channel;
/// nothing for another name.
std::optional<Pixels> BuiltInSprite(const std::string& name);

/// The PNG at `path` as RGBA; nothing, with `error` set, when it cannot be read or is no image.
std::optional<Pixels> LoadPng(const std::string& path, std::string& error);

/// Where a sprite's image file lives: `<data>/sprites/<name>.png`; empty for a name that is not plain.
std::string SpriteFile(const std::string& name);

}  // namespace render
