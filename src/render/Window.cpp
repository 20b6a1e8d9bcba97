/*
 * Opens an SDL window with a GL context, pumps its events and keeps engine::Screen at the drawable
 * size. Open starts the video subsystem, tries the context kinds in turn and hands over a Window
 * only once one works. After that, PollEvents feeds the pointer and reports whether to go on, and
 * Swap shows the finished frame. The destructor also cleans up after a failed Open, so it accepts
 * a missing window or context.
 */
#include "render/Window.h"

#include <epoxy/gl.h>

#include <string_view>

#include "engine/core/Screen.h"

namespace render {

namespace {

// SDL reads these attributes when it creates the window and the context, so they must be set
// before both. The reset clears what an earlier attempt asked for.
void RequestContext(bool gles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // A failure returns before a Window exists, as its destructor would end a subsystem that was
    // not started.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());  // from here its destructor ends the video subsystem
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.allowOffscreen && (driver == "offscreen" || driver == "dummy")) {
        error = "no display (video driver \"" + std::string(driver) + "\")";
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    // Desktop core is tried first, then GLES. Each attempt gets its own window, because the
    // window's pixel format depends on the attributes.
    for (bool gles : {false, true}) {
        if (options.gles && !gles) continue;
        RequestContext(gles);
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
        if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->gles_ = gles;
            break;
        }
        error = std::string(gles ? "no GLES 3.0 context: " : "no OpenGL 3.3 core context: ") + SDL_GetError();
        if (w->window_) SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) return nullptr;
    SDL_GL_MakeCurrent(w->window_, w->context_);
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);  // adaptive, else plain
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    w->UpdateScreenSize();
    // A refused core attempt leaves its message behind even when GLES then succeeds.
    error.clear();
    return w;
}

Window::~Window() {
    // The context goes before its window, and both before the video subsystem.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // quit_ is not reset, so later calls keep returning false; the rest of the queue is still
        // handled.
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (e.type == SDL_KEYDOWN &&
            (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
            quit_ = true;
        int ww = 0, wh = 0;
        // Both sizes are read for each event, so the pointer mapping follows a resize.
        SDL_GetWindowSize(window_, &ww, &wh);
        pointer_.Handle(e, engine::Vec2(ww, wh), PixelSize());
    }
    UpdateScreenSize();  // after a resize, and after an app made since has started the screen afresh
    return !quit_;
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
    return d ? d : "";
}

std::string Window::GlVersion() const {
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return v ? v : "";
}

}  // namespace render
