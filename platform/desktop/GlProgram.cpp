/*
 * Turns a pair of GLSL sources into a linked program and sets its uniforms by name. Build compiles
 * both stages, links them and hands back an owning object, or deletes what it made so far and
 * returns the driver's log as the error. Set goes through Location, which asks the driver once per
 * name and keeps the answer. The glUniform calls act on the program in use, so Use must come
 * before Set.
 */
#include "platform/desktop/GlProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <string>

namespace hr {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null. At least one byte is kept so the buffer is
    // valid when there is no log; the loop below then trims it to an empty string.
    std::string log(size_t(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

Result<GLuint> Compile(std::string_view name, GLenum kind, std::string_view source) {
    GLuint shader = glCreateShader(kind);
    const char *text = source.data();
    // A string_view need not end in a null, so the length is passed explicitly.
    const GLint length = GLint(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        return MakeError("GlProgram::Build: '{}': the {} shader does not compile: {}", name,
                         kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    }
    return shader;
}

} // namespace

Result<std::unique_ptr<GlProgram>> GlProgram::Build(std::string_view name, std::string_view vertex,
                                                    std::string_view fragment) {
    Result<GLuint> vs = Compile(name, GL_VERTEX_SHADER, vertex);
    if (!vs)
        return vs.GetError();
    Result<GLuint> fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
    if (!fs) {
        glDeleteShader(*vs);
        return fs.GetError();
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, *vs);
    glAttachShader(id, *fs);
    glLinkProgram(id);
    // An attached shader is only marked for deletion and goes when the program does, so this is
    // right whether or not the link succeeded.
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(id, true);
        glDeleteProgram(id);
        return MakeError("GlProgram::Build: '{}' does not link: {}", name, log);
    }
    return std::unique_ptr<GlProgram>(new GlProgram(id));
}

GlProgram::~GlProgram() {
    if (id_)
        glDeleteProgram(id_);
}

void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Location(std::string_view uniform) {
    auto it = locations_.find(uniform);
    // A name the program lacks is cached as -1, which glUniform ignores. The lookup itself builds
    // no string; only a miss does, since OpenGL needs a null-terminated name.
    if (it == locations_.end())
        it = locations_.emplace(std::string(uniform), glGetUniformLocation(id_, std::string(uniform).c_str())).first;
    return it->second;
}

// The overload must match the GLSL type: a literal 1 picks this one, which suits int and sampler
// uniforms but is an error for a float.
void GlProgram::Set(std::string_view uniform, int value) { glUniform1i(Location(uniform), value); }
void GlProgram::Set(std::string_view uniform, float value) { glUniform1f(Location(uniform), value); }
void GlProgram::Set(std::string_view uniform, glm::vec2 value) { glUniform2fv(Location(uniform), 1, &value.x); }
void GlProgram::Set(std::string_view uniform, glm::vec3 value) { glUniform3fv(Location(uniform), 1, &value.x); }
void GlProgram::Set(std::string_view uniform, glm::vec4 value) { glUniform4fv(Location(uniform), 1, &value.x); }
void GlProgram::Set(std::string_view uniform, const glm::mat4 &value) {
    // glm stores matrices by column as OpenGL expects, hence no transpose.
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

} // namespace hr
