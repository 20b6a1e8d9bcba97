#pragma once

#include "platform/Gl.h"

namespace render {

/// A 2D GL texture with linear filtering and clamped edges; uv (0, 0) is the first row given.
class Texture {
  public:
    /// RGBA8 pixels. Needs a current context.
    static Texture Rgba(int width, int height, const unsigned char* pixels);
    /// One coverage byte a pixel (GL_R8); the shader that draws it reads it as white with that alpha.
    static Texture Coverage(int width, int height, const unsigned char* pixels);

    Texture() = default;
    ~Texture();
    Texture(Texture&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    GLuint Id() const { return id_; }

  private:
    static Texture Make(GLint internalFormat, GLenum format, int width, int height,
                        const unsigned char* pixels);
    GLuint id_ = 0;
};

}  // namespace render
