#pragma once
// BuiltinShaders: the GLSL 3.30 sources of the GL renderer's programs, kept in
// the binary so a fresh machine needs no shader files. Read-only data.
namespace engine {

class BuiltinShaders {
  public:
    // Meshes. Defines: LIT (directional light + ambient), BEND (the world bend),
    // TEXTURED (sample the main texture).
    static const char* MeshVertex();
    static const char* MeshFragment();
    // Camera-facing particle quads, one instance per particle.
    static const char* ParticleVertex();
    static const char* ParticleFragment();
    // A full-viewport triangle (no vertex buffer) shading a vertical gradient.
    static const char* SkyVertex();
    static const char* SkyFragment();
    // Screen-space UI quads in pixels.
    static const char* UIVertex();
    static const char* UIFragment();
};

}  // namespace engine
