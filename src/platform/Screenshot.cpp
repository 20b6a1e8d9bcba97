/*
 * Reads a framebuffer back from GL, encodes it as a PNG in memory and then writes the bytes to
 * disk. Both ways of taking a picture end in ReadPixels followed by WritePng: one reads what is
 * already bound, the other first opens a hidden window and draws the app's frame into a
 * framebuffer of its own. Rows stay in GL's bottom-up order until the encoder flips them.
 */
#include "platform/Screenshot.h"

#include "platform/Gl.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>

#include "engine/core/App.h"
#include "engine/core/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UiModule.h"
#include "platform/Framebuffer.h"
#include "platform/GlRenderer.h"
#include "platform/Window.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace render {

std::vector<unsigned char> ReadPixels(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Rows must follow each other without padding, as the vector's size and WritePng's stride
    // assume. Under an alignment of 8, a row of 3 pixels (12 bytes) would take 16 and later rows
    // would run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error) {
    // The signs are tested first because a negative size cast to size_t turns huge. A 2 × 2
    // picture needs 16 bytes; a longer buffer passes and its tail is not used.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no pixels to write";
        return false;
    }
    // Encoded in memory and written here, so that a full disk or a closed file is seen, not ignored.
    std::string png;
    auto append = [](void* into, void* data, int size) {
        static_cast<std::string*>(into)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    // GL's rows start at the bottom; a PNG's at the top.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "the picture cannot be encoded";
        return false;
    }
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing flushes what the stream still buffers, so a failed write may show only now; the test
    // has to come after it.
    out.close();
    if (!out) {
        error = path + ": cannot be written" + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

bool Screenshot(const std::string& path) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::string error;
    return WritePng(path, viewport[2], viewport[3], ReadPixels(viewport[2], viewport[3]), error);
}

bool ScreenshotOffscreen(engine::App& app, const std::string& path, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");  // SDL_VIDEODRIVER, when set, still wins
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    std::unique_ptr<Window> window = Window::Open(
        {.width = width, .height = height, .hidden = true, .vsync = false, .allowOffscreen = true}, error);
    if (!window) return false;
    engine::Screen::SetSize(width, height);  // the window may have been given another size
    // Renderer and framebuffer live inside the try block, so they are destroyed before the window
    // whose context they use.
    try {
        GlRenderer renderer;
        Framebuffer target(width, height);
        target.Bind();
        renderer.Draw(app.Get<engine::Graphics>(), app.Get<engine::UiModule>());
        if (WritePng(path, width, height, ReadPixels(width, height), error)) return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    return false;
}

}  // namespace render
