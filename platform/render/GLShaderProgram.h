#pragma once
// GLShaderProgram: one linked GLSL program (vertex + fragment) of the GL
// renderer, built from source with a block of #defines placed after the
// #version line (how one source yields the lit, unlit and track variants).
// Owned by GLRenderer; needs the GL context current; main thread only.
#include <string>
#include <string_view>

namespace engine {

class GLShaderProgram {
  public:
    GLShaderProgram() = default;
    GLShaderProgram(const GLShaderProgram&) = delete;
    GLShaderProgram& operator=(const GLShaderProgram&) = delete;
    ~GLShaderProgram();

    // On failure `error` holds the compiler's or linker's log, prefixed with `name`.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
               std::string_view defines, std::string& error);
    void Destroy();

    unsigned Id() const { return program_; }
    // -1 when the program has no such active uniform.
    int Uniform(const char* name) const;
    // Binds a sampler uniform to a texture unit (done once, after linking).
    void SetSamplerUnit(const char* name, int unit) const;

  private:
    unsigned program_ = 0;
};

}  // namespace engine
