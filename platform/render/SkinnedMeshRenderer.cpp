/*
 * Turns named parts into draw items in two steps. Resolve does the slow work of name lookup, pose
 * matrices and materials, and AppendTo repeats it only when dirty_ is set or the renderer's
 * generation has moved on. Bones are read afresh on each append, so SetBones needs no new Resolve.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/DrawList.h"
#include "platform/render/IRenderer.h"
#include "platform/render/RenderSystem.h"

namespace engine {

void SkinnedMeshRenderer::SetParts(std::vector<SkinPart> parts) {
    parts_ = std::move(parts);
    dirty_ = true;
}

void SkinnedMeshRenderer::Resolve(RenderSystem& system) {
    dirty_ = false;
    generation_ = system.ResourceGeneration();
    resolved_.assign(parts_.size(), {});
    for (size_t i = 0; i < parts_.size(); ++i) {
        const SkinPart& p = parts_[i];
        Resolved& r = resolved_[i];
        for (int k = 0; k < static_cast<int>(PrimitiveType::Count); ++k)
            if (p.mesh == PrimitiveMeshes::Name(static_cast<PrimitiveType>(k))) r.primitive = static_cast<PrimitiveType>(k);
        // Count means no shape matched; AppendTo skips such a part, and the warning comes once per
        // Resolve, not every frame.
        if (r.primitive == PrimitiveType::Count)
            Log::Warning("SkinnedMeshRenderer on '{}': no mesh named '{}'", GetNode()->Path(), p.mesh);
        const glm::quat q(glm::radians(p.rotation));
        // Applied right to left: scale, rotate, then move. Unrotated, with scale 2 and position
        // (0, 1, 0), point (1, 0, 0) lands at (2, 1, 0).
        r.pose = glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), p.scale);
        r.material = system.SharedMaterial({shader_, p.color, nullptr, RenderQueues::ShaderDefault}, nullptr);
    }
}

void SkinnedMeshRenderer::AppendTo(DrawList& list, IRenderer& renderer, RenderSystem& system) {
    if (dirty_ || generation_ != system.ResourceGeneration()) Resolve(system);
    const int layer = GetNode()->Layer();
    for (size_t i = 0; i < parts_.size(); ++i) {
        const Resolved& r = resolved_[i];
        const int b = parts_[i].bone;
        if (r.primitive == PrimitiveType::Count || b < 0 || b >= static_cast<int>(bones_.size())) continue;
        const Node* bone = bones_[static_cast<size_t>(b)].Get();
        if (!bone || !bone->ActiveInHierarchy()) continue;
        list.Add(renderer.PrimitiveMesh(r.primitive), r.material, bone->LocalToWorld() * r.pose, layer);
    }
}

void SkinnedMeshRenderer::OnEnable() {
    dirty_ = true;
    RenderSystem::Instance().Add(this);
}

void SkinnedMeshRenderer::OnDisable() {
    // Find, unlike Instance, does not create a render system just to leave it, as when the engine
    // is shutting down.
    if (RenderSystem* system = RenderSystem::Find()) system->Remove(this);
}

}  // namespace engine
