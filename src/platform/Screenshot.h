#pragma once

#include <string>
#include <vector>

namespace engine {
class App;
}

namespace render {

/// The pixels of the bound framebuffer's `width` × `height` corner, RGBA, rows from the bottom.
std::vector<unsigned char> ReadPixels(int width, int height);
/// Writes RGBA pixels (rows from the bottom) as a PNG, top row first; false, with `error` set, when it
/// cannot be written whole.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error);
/// Reads back the bound framebuffer over the current viewport and writes it to `path` as a PNG.
bool Screenshot(const std::string& path);
/// Draws `app`'s frame at engine::Screen's size into a PNG at `path` with a hidden context of its own
/// on SDL's "offscreen" driver (unless SDL_VIDEODRIVER names another), which needs no display; false,
/// with `error` set, when no context can be had or the file cannot be written.
bool ScreenshotOffscreen(engine::App& app, const std::string& path, std::string& error);

}  // namespace render
