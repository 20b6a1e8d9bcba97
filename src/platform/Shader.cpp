/*
 * Builds a GL program from two stage sources and sets its uniforms. The constructor compiles the
 * vertex stage, then the fragment stage, and links them; a failed step throws, so a constructed
 * Shader holds a linked program. The setters find their uniform through Location, which remembers
 * every answer.
 */
#include "platform/Shader.h"

#include <glm/gtc/type_ptr.hpp>

namespace render {

namespace {

std::string VersionLine() {
    // GLSL ES gives fragment shaders no default float precision, so it is declared here for both
    // stages.
    return IsDesktopGl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    std::string text = VersionLine() + source;
    const char* ptr = text.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &ptr, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw RenderError("shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                          " does not compile: " + log);
    }
    return shader;
}

}  // namespace

Shader::Shader(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the vertex stage must be freed
        // here.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        glDeleteProgram(program_);
        throw RenderError("shader " + name + " does not link: " + log);
    }
}

Shader::~Shader() {
    glDeleteProgram(program_);
}

GLint Shader::Location(const char* name) const {
    // A missing name is kept too, as −1, which glUniform calls ignore, so it is looked up only
    // once.
    for (const auto& [known, location] : locations_)
        if (known == name) return location;
    const GLint location = glGetUniformLocation(program_, name);
    locations_.emplace_back(name, location);
    return location;
}

void Shader::Set(const char* name, const engine::Mat4& m) const {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

void Shader::Set(const char* name, const glm::mat3& m) const {
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace render
