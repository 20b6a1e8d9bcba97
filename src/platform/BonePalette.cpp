#include "platform/BonePalette.h"

#include <algorithm>

namespace render {

namespace {
constexpr size_t kMatricesPerRow = BonePalette::kWidth / 4;
}

BonePalette::BonePalette() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Float textures are not filtered everywhere; texelFetch does not filter anyway.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

BonePalette::~BonePalette() {
    glDeleteTextures(1, &texture_);
}

void BonePalette::Upload(const std::vector<engine::Mat4>& matrices, GLenum unit) {
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (matrices.empty()) return;
    const size_t rows = (matrices.size() + kMatricesPerRow - 1) / kMatricesPerRow;
    // Whole rows go up; the texture grows in powers of two and never shrinks, so that a frame with a
    // figure more than the last does not make it anew.
    staging_.assign(matrices.begin(), matrices.end());
    staging_.resize(rows * kMatricesPerRow, engine::Mat4(1));
    if (static_cast<int>(rows) > rows_) {
        rows_ = 1;
        while (rows_ < static_cast<int>(rows)) rows_ *= 2;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kWidth, rows_, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, static_cast<GLsizei>(rows), GL_RGBA, GL_FLOAT,
                    staging_.data());
}

}  // namespace render
