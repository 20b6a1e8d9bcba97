#pragma once

#include "platform/Gl.h"

namespace render {

/// An offscreen RGBA8 colour target with a depth buffer, for tests and screenshots.
class Framebuffer {
  public:
    /// Needs a current context; throws RenderError when the driver refuses the attachments.
    Framebuffer(int width, int height);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    /// Makes it the target of drawing and of reading back.
    void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
    /// Back to the window's own framebuffer.
    static void Unbind() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    void Release();

    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
    int width_, height_;
};

}  // namespace render
