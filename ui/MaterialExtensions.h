#pragma once
// MaterialExtensions: switches a material between opaque rendering and the
// see-through mode the racers use (premultiplied blending that still writes
// depth). The property values are the engine's material switches; this is the
// game's name for them. Stateless.
namespace engine {
class Material;
}

class MaterialExtensions {
  public:
    static void RenderingModeOpaque(engine::Material& material);
    static void RenderingModeTransparent1(engine::Material& material);
};
