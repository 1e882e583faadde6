/*
 * Empties, measures, shades and checks a mesh's parallel arrays, where one index refers to the
 * same vertex in each. RecalculateNormals skips triangles with out-of-range indices, while
 * Validate rejects the mesh and reports the first problem found.
 */
#include "platform/render/MeshData.h"

#include <cmath>

namespace engine {

void MeshData::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
}

MeshBounds MeshData::Bounds() const {
    MeshBounds b;
    if (positions.empty()) return b;
    // Starting from the first vertex rather than the zero box keeps the origin out: a single point
    // at (5, 5, 5) gives min and max there.
    b.min = b.max = positions.front();
    for (const glm::vec3& p : positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

void MeshData::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    // An incomplete last triple is skipped: with 7 indices, only t = 0 and t = 3 run.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The cross product's length is twice the area: larger faces weigh more.
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // Vertices in no face, or only in degenerate or cancelling ones, get straight up instead
        // of a division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

bool MeshData::Validate(std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const size_t n = positions.size();
    if (!normals.empty() && normals.size() != n) return fail("normal count differs from vertex count");
    if (!uvs.empty() && uvs.size() != n) return fail("uv count differs from vertex count");
    if (!colors.empty() && colors.size() != n) return fail("colour count differs from vertex count");
    if (indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
    for (uint32_t i : indices)
        if (i >= n) return fail("index " + std::to_string(i) + " out of range");
    if (error) error->clear();
    return true;
}

}  // namespace engine
