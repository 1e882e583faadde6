/*
 * Builds primitive meshes on demand through the virtual CreateMesh and caches their handles by
 * type.
 */
#include "platform/render/IRenderer.h"

namespace engine {

MeshHandle IRenderer::PrimitiveMesh(PrimitiveType type) {
    if (type == PrimitiveType::Count) return {};
    MeshHandle& h = primitives_[static_cast<size_t>(type)];
    // A failed creation leaves the slot invalid, so the next call retries.
    if (!h.Valid()) {
        h = CreateMesh(PrimitiveMeshes::Build(type));
        const MeshData low = PrimitiveMeshes::BuildLowDetail(type);
        if (!low.positions.empty()) SetLowDetailMesh(h, CreateMesh(low));
    }
    return h;
}

}  // namespace engine
