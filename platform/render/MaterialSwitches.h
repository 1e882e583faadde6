#pragma once
// MaterialSwitches: switch a material between opaque and transparent rendering
// by its named properties, the way a game engine's standard shader is switched:
//
//   RenderingModeOpaque:        "_SrcBlend" 1 (One), "_DstBlend" 0 (Zero), "_ZWrite" 1,
//                               "_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON" off,
//                               render queue -1 (the shader's own);
//   RenderingModeTransparent1:  "_SrcBlend" 1 (One), "_DstBlend" 10 (OneMinusSrcAlpha), "_ZWrite" 1,
//                               "_ALPHAPREMULTIPLY_ON" on and the other two off, render queue 3000.
//
// The transparent mode blends premultiplied colour and still writes depth, so a
// see-through character hides its own far side instead of showing it through
// itself. Stateless.
namespace engine {

class Material;

class MaterialSwitches {
  public:
    static void RenderingModeOpaque(Material& material);
    static void RenderingModeTransparent1(Material& material);
};

}  // namespace engine
