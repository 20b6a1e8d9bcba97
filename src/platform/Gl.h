#pragma once

// The GL entry points: through epoxy on the desktop, straight from the browser's WebGL 2 (GLES 3.0)
// in the web build.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace render {

/// Whether the current context is desktop OpenGL (false: GLES or WebGL, which read `#version 300 es`).
inline bool IsDesktopGl() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

}  // namespace render
