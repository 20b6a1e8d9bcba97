#pragma once

#include <vector>

#include "engine/math/Types.h"
#include "platform/Gl.h"

namespace render {

/// The frame's skinning matrices on the GPU: a float texture, each matrix four texels (its columns) in
/// a row of kWidth texels, read by the mesh shader with texelFetch. A texture rather than a uniform
/// array, so that every skinned copy of a mesh in a batch finds its own bones whatever their number.
class BonePalette {
  public:
    static constexpr int kWidth = 1024;  // texels a row: 256 matrices
    BonePalette();
    ~BonePalette();
    BonePalette(const BonePalette&) = delete;
    BonePalette& operator=(const BonePalette&) = delete;

    /// Replaces the contents with `matrices` and binds the texture to texture unit `unit`.
    void Upload(const std::vector<engine::Mat4>& matrices, GLenum unit);

  private:
    GLuint texture_ = 0;
    int rows_ = 0;  // the texture's height
    std::vector<engine::Mat4> staging_;
};

}  // namespace render
