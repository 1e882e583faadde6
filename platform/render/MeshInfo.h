#pragma once
// MeshInfo: what the draw sorter needs to know of a mesh without touching GPU
// data — a bounding sphere (for frustum culling) and an optional coarser mesh
// to draw when the object is small on screen. Kept by each renderer next to its
// mesh records and read through MeshInfoSource.
#include <glm/glm.hpp>

#include "platform/render/MeshData.h"
#include "platform/render/RenderHandles.h"

namespace engine {

struct MeshInfo {
    glm::vec3 center{0.0f};  // of the bounding sphere, mesh space
    float radius = 0.0f;
    uint32_t triangles = 0;
    MeshHandle lowDetail;  // drawn instead when the sphere covers few pixels

    static MeshInfo FromData(const MeshData& data) {
        MeshInfo info;
        const MeshBounds b = data.Bounds();
        info.center = b.Center();
        for (const glm::vec3& p : data.positions)
            info.radius = glm::max(info.radius, glm::distance(p, info.center));
        info.triangles = static_cast<uint32_t>(data.TriangleCount());
        return info;
    }
};

// Looks meshes up by handle; null for a handle that is not (or no longer) valid.
class MeshInfoSource {
  public:
    virtual const MeshInfo* FindMesh(MeshHandle mesh) const = 0;

  protected:
    ~MeshInfoSource() = default;
};

}  // namespace engine
