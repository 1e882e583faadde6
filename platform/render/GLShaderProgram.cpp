#include "platform/render/GLShaderProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's reported length counts the terminating null, which the loop below trims along with
    // trailing newlines; the one-character minimum covers an empty log.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

// One source serves both GL flavours. Shaders are written in GLSL 3.30 core and
// begin with its #version line; in the browser (WebGL 2 is OpenGL ES 3.0) that
// line becomes GLSL ES 3.00's, with the default precisions ES asks for (the
// fragment stage has none of its own for floats). Everything else the shaders
// use reads the same in both languages.
std::string VersionLine(std::string_view firstLine) {
#ifdef __EMSCRIPTEN__
    if (firstLine.starts_with("#version"))
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
#endif
    return std::string(firstLine) + "\n";
}

// Inserts the defines right after the first line (the #version line must stay first).
GLuint Compile(GLenum stage, std::string_view source, std::string_view defines, std::string& error) {
    const size_t eol = source.find('\n');
    std::string text = VersionLine(source.substr(0, eol));
    text += defines;
    if (eol != std::string_view::npos) text += source.substr(eol + 1);
    const GLuint shader = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error =
            (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLShaderProgram::~GLShaderProgram() {
    Destroy();
}

void GLShaderProgram::Destroy() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

bool GLShaderProgram::Build(std::string_view name, std::string_view vertexSource,
                            std::string_view fragmentSource, std::string_view defines, std::string& error) {
    // The old program goes first, so a failed rebuild leaves program_ at 0 and Uniform returns -1.
    Destroy();
    std::string why;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, defines, why);
    // Skipped after a vertex failure, which keeps that log in `why`.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, defines, why) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error = std::string(name) + " " + why;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only flagged here; GL frees them when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = std::string(name) + " link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

int GLShaderProgram::Uniform(const char* name) const {
    return program_ ? glGetUniformLocation(program_, name) : -1;
}

void GLShaderProgram::SetSamplerUnit(const char* name, int unit) const {
    const GLint loc = Uniform(name);
    if (loc < 0) return;
    // glUniform1i writes to the program in use, so this one is bound first and stays bound
    // afterwards.
    glUseProgram(program_);
    glUniform1i(loc, unit);
}

}  // namespace engine
