#pragma once

#include "platform/Gl.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Types.h"

namespace render {

/// A GL object could not be made (a shader that does not compile, an incomplete framebuffer).
struct RenderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A linked GL program. The sources are written without a version line: the right one for the current
/// context (GLSL 3.30 core or GLSL ES 3.00) is put in front.
class Shader {
  public:
    /// Needs a current context; throws RenderError with the compiler's log when a stage fails.
    Shader(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void Use() const { glUseProgram(program_); }
    /// Sets a uniform of the program in use; a name the program lacks is ignored.
    void Set(const char* name, float v) const { glUniform1f(Location(name), v); }
    void Set(const char* name, int v) const { glUniform1i(Location(name), v); }
    void Set(const char* name, engine::Vec2 v) const { glUniform2f(Location(name), v.x, v.y); }
    void Set(const char* name, engine::Vec3 v) const { glUniform3f(Location(name), v.x, v.y, v.z); }
    void Set(const char* name, engine::Vec4 v) const { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
    void Set(const char* name, const engine::Mat4& m) const;
    void Set(const char* name, const glm::mat3& m) const;

  private:
    GLint Location(const char* name) const;

    GLuint program_ = 0;
    // Locations asked for before: the driver's own look-up parses and hashes the name on every call,
    // and a frame sets a few dozen uniforms.
    mutable std::vector<std::pair<std::string, GLint>> locations_;
};

}  // namespace render
