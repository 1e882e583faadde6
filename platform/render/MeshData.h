#pragma once
// MeshData: a triangle mesh on the CPU — positions, normals, texture coordinates,
// optional vertex colours and a triangle index list. Built by the primitive
// generators or by the game's model code, then handed to a renderer, which copies
// it into GPU buffers (the MeshData stays with its maker).
//
// Winding: a triangle (a, b, c) faces the side that cross(b - a, c - a) points to,
// so closed meshes have a positive signed volume. The renderer picks the GL front
// face from the sign of the view-model transform, so this holds under both
// right-handed and mirrored (game-engine style) view matrices.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct MeshBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

class MeshData {
  public:
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one per position, unit length
    std::vector<glm::vec2> uvs;      // one per position, or empty (all zero)
    std::vector<glm::vec4> colors;   // one per position, or empty (all white)
    std::vector<uint32_t> indices;   // three per triangle

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    void Clear();

    // Axis-aligned box around every position (zero box when empty).
    MeshBounds Bounds() const;

    // Smooth normals: area-weighted sum of the faces sharing each vertex.
    // Vertices split along a seam stay split, so hard edges stay hard.
    void RecalculateNormals();

    // Checks the arrays agree (normals, uvs and colours match the vertex count or
    // are empty; indices come in threes and stay in range). Empty `error` on success.
    bool Validate(std::string* error = nullptr) const;
};

}  // namespace engine
