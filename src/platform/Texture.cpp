#include "platform/Texture.h"

#include <utility>
#include <vector>

namespace render {

Texture Texture::Make(GLint internalFormat, GLenum format, int width, int height,
                      const unsigned char* pixels) {
    Texture t;
    glGenTextures(1, &t.id_);
    glBindTexture(GL_TEXTURE_2D, t.id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

Texture Texture::Rgba(int width, int height, const unsigned char* pixels) {
    return Make(GL_RGBA8, GL_RGBA, width, height, pixels);
}

Texture Texture::Coverage(int width, int height, const unsigned char* pixels) {
    // One byte a pixel, read as white with that alpha by the shader that draws it (told so through its
    // uCoverage): a quarter of the memory of white RGBA, and no texture swizzle, which WebGL 2 lacks.
    return Make(GL_R8, GL_RED, width, height, pixels);
}

Texture::~Texture() {
    if (id_) glDeleteTextures(1, &id_);
}

Texture& Texture::operator=(Texture&& other) noexcept {
    std::swap(id_, other.id_);
    return *this;
}

}  // namespace render
