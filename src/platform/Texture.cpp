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
    // Sent as white with the coverage as alpha, so that one shader multiplies every texture into its
    // colour. Not a one-channel texture with a swizzle: WebGL 2 has no texture swizzle.
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    for (size_t i = 0; i < rgba.size() / 4; ++i) rgba[i * 4 + 3] = pixels[i];
    return Make(GL_RGBA8, GL_RGBA, width, height, rgba.data());
}

Texture::~Texture() {
    if (id_) glDeleteTextures(1, &id_);
}

Texture& Texture::operator=(Texture&& other) noexcept {
    std::swap(id_, other.id_);
    return *this;
}

}  // namespace render
