#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "platform/PointerInput.h"

namespace render {

struct WindowOptions {
    std::string title = "Skyblade";
    /// The drawable's size in pixels, phone portrait by default. A shown window larger than the
    /// display's usable area is made smaller, keeping its shape.
    int width = 720;
    int height = 1280;
    /// Fill the display (at the desktop's resolution).
    bool fullscreen = false;
    /// A hidden window still has a context and a framebuffer (tests, screenshots).
    bool hidden = false;
    bool vsync = true;
    /// Accept SDL's "offscreen" and "dummy" drivers; the game wants a real display.
    bool allowOffscreen = false;
    /// Ask for GLES 3.0 straight away (the phones' API) instead of trying OpenGL 3.3 core first.
    bool gles = false;
};

/// An SDL window with an OpenGL 3.3 core context (GLES 3.0 where core is refused), made current.
/// Its drawable size is kept in engine::Screen; mouse and touch drive engine::Input's pointer; losing
/// the focus and the back key are reported for the game to pause.
class Window {
  public:
    /// Null, with `error` saying why in a few plain words ("no display", "no OpenGL 3.3 or GLES 3.0
    /// context"), when video or a context cannot be had. The drivers' own messages are kept quiet.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles the pending events; false once the window was closed (or Quit called).
    bool PollEvents();
    /// During the last PollEvents: the window lost the focus or was minimised, or the app went to the
    /// background. Getting the focus back is not reported: the game waits for a tap to resume.
    bool LostFocus() const { return lostFocus_; }
    /// During the last PollEvents: Escape or the phone's back key went down.
    bool BackPressed() const { return backPressed_; }
    /// The next PollEvents returns false.
    void Quit() { quit_ = true; }
    /// Whether `key` went down during the last PollEvents.
    bool Pressed(SDL_Keycode key) const;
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
    bool lostFocus_ = false;
    bool backPressed_ = false;
    PointerInput pointer_;
    std::vector<SDL_Keycode> pressed_;
};

}  // namespace render
