/*
 * Compiles and links a vertex and fragment shader pair into an owned GL program and sets its
 * uniforms by name. Build cleans up after each failure, so an object exists only for a program
 * that linked. The setters write to whichever program is current, so Use must come before any Set.
 */
#include "platform/desktop/GlProgram.h"

#include <GL/glew.h>

#include <string>

#include "platform/core/Log.h"

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminator and is 0 when there is no log. At least one
    // zeroed character is kept, and returning through c_str() cuts the string at the first
    // terminator.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.c_str();
}

// Returns 0 on failure, which is never a valid shader name, so callers can test the result
// directly.
GLuint Compile(std::string_view name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    Log::Error("GL program " + std::string(name) + ": " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               " stage does not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::Build(std::string_view name, const char* vertexSource,
                                            const char* fragmentSource) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    // Skipped when the vertex stage failed, so a broken program logs one error rather than two.
    const GLuint fs = vs ? Compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return nullptr;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // An attached shader is only marked for deletion here and lives until the program goes, so
    // nothing has to keep the names.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("GL program " + std::string(name) + " does not link: " + InfoLog(id, true));
        glDeleteProgram(id);
        return nullptr;
    }
    return std::unique_ptr<GlProgram>(new GlProgram(id));
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

void GlProgram::Use() const { glUseProgram(id_); }

// Looks the name up on each call. An unknown name gives -1, which the glUniform calls silently
// ignore.
int GlProgram::Location(const char* uniform) const { return glGetUniformLocation(id_, uniform); }

void GlProgram::Set(const char* uniform, const Matrix4x4& m) const {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, m.m);
}

void GlProgram::SetNormalMatrix(const char* uniform, const Matrix4x4& model) const {
    // Normals need the inverse transpose to stay perpendicular to surfaces under uneven scaling: a
    // model stretched by 2 along x scales normal x by 0.5.
    const Matrix4x4 n = model.Inverse().Transpose();
    // Takes the first three entries of the first three columns, skipping the fourth of each, as
    // the 4×4 array is column-major.
    const float m3[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
    glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, m3);
}

void GlProgram::Set(const char* uniform, Vec3 v) const { glUniform3f(Location(uniform), v.x, v.y, v.z); }

void GlProgram::Set(const char* uniform, Color c) const { glUniform4f(Location(uniform), c.r, c.g, c.b, c.a); }

// Also sets samplers, whose value is a texture unit number.
void GlProgram::Set(const char* uniform, int i) const { glUniform1i(Location(uniform), i); }

void GlProgram::Set(const char* uniform, float f) const { glUniform1f(Location(uniform), f); }

}  // namespace engine
