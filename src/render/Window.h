#pragma once

#include <memory>
#include <string>

#include "engine/math/Types.h"
#include "render/PointerInput.h"

namespace render {

struct WindowOptions {
    std::string title = "Skyblade";
    int width = 450;
    int height = 800;
    /// A hidden window still has a context and a framebuffer (tests, screenshots).
    bool hidden = false;
    bool vsync = true;
    /// Accept SDL's "offscreen" and "dummy" drivers; the game wants a real display.
    bool allowOffscreen = false;
    /// Ask for GLES 3.0 straight away (the phones' API) instead of trying OpenGL 3.3 core first.
    bool gles = false;
};

/// An SDL window with an OpenGL 3.3 core context (GLES 3.0 where core is refused), made current.
/// Its drawable size is kept in engine::Screen; mouse and touch drive engine::Input's pointer.
class Window {
  public:
    /// Null, with `error` saying why, when video or a context cannot be had.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles the pending events; false once the window was closed or Escape (or Back) pressed.
    bool PollEvents();
    void Swap();
    /// The drawable size in pixels.
    engine::Vec2 PixelSize() const;
    /// The SDL driver ("x11", "wayland", "offscreen", …) and the context's GL version string.
    std::string Driver() const;
    std::string GlVersion() const;
    bool IsGles() const { return gles_; }

  private:
    Window() = default;
    void UpdateScreenSize();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = false;
    bool quit_ = false;
    PointerInput pointer_;
};

}  // namespace render
