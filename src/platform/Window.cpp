/*
 * Opens an SDL window with a GL context and turns its events into state that holds for one poll.
 * Open tries core OpenGL and then GLES, with a fresh window for each try, and relies on the
 * destructor to clean up when it fails. PollEvents clears the keys and flags of the last poll,
 * passes the queued events to them and to the pointer, then renews the screen size; the wish to
 * quit stays set once made.
 */
#include "platform/Window.h"

#include "platform/Gl.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Screen.h"
#include "platform/QuietStderr.h"

namespace render {

namespace {

void RequestContext(bool gles) {
    // Clears what an earlier try has set. These attributes must be in place before the window is
    // created, as SDL picks its pixel format by them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// A shown window as large as asked, or smaller with the same shape where the display's usable area is
// smaller (a 1280-pixel-tall window on a 1080-pixel screen).
SDL_Point FitToDisplay(int width, int height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return {width, height};
    // Scales down but not up, leaving 5% of the tighter side free: 720 by 1280 on a usable 1920 by
    // 1080 gets a scale of about 0.80, so about 577 by 1026.
    const float scale = std::min({1.0f, 0.95f * static_cast<float>(usable.w) / static_cast<float>(width),
                                  0.95f * static_cast<float>(usable.h) / static_cast<float>(height)});
    return {std::max(1, static_cast<int>(static_cast<float>(width) * scale)),
            std::max(1, static_cast<int>(static_cast<float>(height) * scale))};
}

bool LosesFocus(const SDL_Event& e) {
    if (e.type == SDL_APP_WILLENTERBACKGROUND) return true;
    return e.type == SDL_WINDOWEVENT &&
           (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
            e.window.event == SDL_WINDOWEVENT_HIDDEN);  // a browser tab put out of sight
}

bool IsBack(const SDL_Event& e) {
    // Key repeats are passed over, so holding the key down counts as one press.
    return e.type == SDL_KEYDOWN && !e.key.repeat &&
           (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK);
}

// A page's canvas is as large as the page makes it; only a desktop window is fitted to the display.
#ifdef __EMSCRIPTEN__
constexpr bool kFitToDisplay = false;
#else
constexpr bool kFitToDisplay = true;
#endif

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    QuietStderr quiet;
    // A failed start returns before a Window exists, so its destructor does not end a subsystem
    // that was not started.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = "no display";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());  // from here its destructor ends the video subsystem
    // SDL gives null when no driver is running, and a string_view must not be made from null.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.allowOffscreen && (driver == "offscreen" || driver == "dummy")) {
        error = "no display";
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const SDL_Point size = options.hidden || options.fullscreen || !kFitToDisplay
                               ? SDL_Point{options.width, options.height}
                               : FitToDisplay(options.width, options.height);
    // With `gles` asked for, the core try is skipped. A window that gets no context is destroyed
    // and its pointer cleared, so the next try starts clean and the destructor does not destroy it
    // twice.
    for (bool gles : {false, true}) {
        if (options.gles && !gles) continue;
        RequestContext(gles);
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      size.x, size.y, flags);
        if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->gles_ = gles;
            break;
        }
        if (w->window_) SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) {
        error = options.gles ? "no GLES 3.0 context" : "no OpenGL 3.3 or GLES 3.0 context";
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);  // adaptive, else plain
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    w->UpdateScreenSize();
    error.clear();
    return w;
}

Window::~Window() {
    // The context goes before the window it was made for, and both before the video subsystem they
    // depend on.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::PollEvents() {
    pressed_.clear();
    // `quit_` is left out on purpose of this reset: a Quit called between polls must still be seen
    // at the end of this one.
    lostFocus_ = backPressed_ = false;
    pointer_.BeginPoll();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_KEYDOWN && !e.key.repeat) pressed_.push_back(e.key.keysym.sym);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        // Joined with the earlier value, so a later event in the same poll cannot wipe out a loss
        // already seen.
        lostFocus_ = lostFocus_ || LosesFocus(e);
        backPressed_ = backPressed_ || IsBack(e);
        int ww = 0, wh = 0;
        // Window units and drawable pixels differ on high-density displays, so the pointer is
        // given both sizes. They are read anew for each event, since the window may change size
        // between polls.
        SDL_GetWindowSize(window_, &ww, &wh);
        pointer_.Handle(e, engine::Vec2(ww, wh), PixelSize());
    }
    UpdateScreenSize();  // after a resize, and after an app made since has started the screen afresh
    return !quit_;
}

bool Window::Pressed(SDL_Keycode key) const {
    return std::find(pressed_.begin(), pressed_.end(), key) != pressed_.end();
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

engine::Vec2 Window::PixelSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::UpdateScreenSize() {
    const engine::Vec2 size = PixelSize();
    engine::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
}

std::string Window::Driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    // Null becomes an empty string, as a std::string must not be built from a null pointer.
    return d ? d : "";
}

std::string Window::GlVersion() const {
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return v ? v : "";
}

}  // namespace render
