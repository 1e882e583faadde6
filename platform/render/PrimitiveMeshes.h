#pragma once
// PrimitiveMeshes: builds the built-in shapes on the CPU, in the sizes a game
// engine's primitives have, so scenes and models written for those sizes look
// right: a unit cube, a sphere of diameter 1, a cylinder and a capsule 2 high and
// 1 across, a 10 x 10 ground plane facing +y, a 1 x 1 quad facing -z.
// Stateless; every call returns a fresh MeshData (renderers cache the defaults).
#include <cstdint>

#include "platform/render/MeshData.h"

namespace engine {

enum class PrimitiveType : uint8_t { Cube, Sphere, Cylinder, Capsule, Cone, Plane, Quad, Torus, Count };

class PrimitiveMeshes {
  public:
    // Centred on the origin, edge `size`; 4 vertices per face so edges stay hard.
    static MeshData Cube(float size = 1.0f);
    // UV sphere around the origin; `segments` around y, `rings` from pole to pole.
    static MeshData Sphere(float radius = 0.5f, int segments = 16, int rings = 12);
    // Along y, centred, capped at both ends.
    static MeshData Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
    // Along y, centred; `height` is the total, hemispheres included.
    static MeshData Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int capRings = 4);
    // Apex up at y = height/2, closed base at y = -height/2.
    static MeshData Cone(float radius = 0.5f, float height = 1.0f, int segments = 16);
    // In the xz plane at y = 0, facing +y, split into a grid of quads so a vertex
    // shader that bends the world has vertices to bend.
    static MeshData Plane(float width = 10.0f, float depth = 10.0f, int xDivisions = 10, int zDivisions = 10);
    // In the xy plane at z = 0, facing -z (towards a camera that looks along +z).
    static MeshData Quad(float width = 1.0f, float height = 1.0f);
    // Ring around y in the xz plane; the outer diameter is 2 * (major + minor).
    static MeshData Torus(float majorRadius = 0.4f, float minorRadius = 0.1f, int segments = 24,
                          int sides = 8);

    // The shape with its default sizes. The default detail is low-poly but smooth
    // at a close-up; tens of them on screen stay cheap for a software rasterizer.
    static MeshData Build(PrimitiveType type);
    // The same shape and size with about a quarter of the triangles, for when it
    // is small on screen; empty for shapes that have nothing to drop (the cube,
    // the quad, and the plane, whose grid the world bend needs).
    static MeshData BuildLowDetail(PrimitiveType type);
    static const char* Name(PrimitiveType type);
};

}  // namespace engine
