/*
 * Turns the component's settings into at most one draw per AppendTo call, resolving the mesh name
 * and the material only when needed. Setters for material settings either update the own material
 * or drop the shared_ pointer, and ResolveMaterial then asks the render system for the shared one
 * matching the current settings. Enabling drops both cached lookups; a change of resource
 * generation drops the shared material too.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/DrawList.h"
#include "platform/render/IRenderer.h"
#include "platform/render/RenderSystem.h"

namespace engine {

void MeshRenderer::SetMesh(std::string primitiveName) {
    mesh_ = std::move(primitiveName);
    // The name is looked up at the next AppendTo, so an unknown one is reported there, not here.
    meshResolved_ = false;
}

void MeshRenderer::SetShader(ShaderKind shader) {
    shader_ = shader;
    if (own_)
        own_->SetShader(shader);
    else
        shared_ = nullptr;
}

void MeshRenderer::SetColor(const glm::vec4& color) {
    color_ = color;
    if (own_)
        own_->SetColor(color);
    else
        shared_ = nullptr;
}

void MeshRenderer::SetTexture(AssetRef<Sprite> texture) {
    texture_ = std::move(texture);
    if (own_) {
        // Through the shared material of the new settings, which has the texture
        // and its sprite's part of the image.
        const Material* shared = RenderSystem::Instance().SharedMaterial(
            {shader_, color_, texture_.Get(), renderQueue_}, texture_.Shared());
        own_->SetMainTexture(shared->MainTexture());
        own_->SetVector("_MainTex_ST", shared->MainTextureScaleOffset());
    } else {
        shared_ = nullptr;
    }
}

void MeshRenderer::SetRenderQueue(int queue) {
    renderQueue_ = queue;
    if (own_)
        own_->SetRenderQueue(queue);
    else
        shared_ = nullptr;
}

const Material& MeshRenderer::ResolveMaterial(RenderSystem& system) {
    if (generation_ != system.ResourceGeneration()) {
        // A new renderer: textures made for the old one are gone.
        generation_ = system.ResourceGeneration();
        shared_ = nullptr;
        // An own material keeps its other edits; only its main texture handle is replaced, since
        // the old one belongs to the previous renderer.
        if (own_) own_->SetMainTexture(system.TextureFor(texture_.Shared()));
    }
    if (own_) return *own_;
    if (!shared_)
        shared_ = system.SharedMaterial({shader_, color_, texture_.Get(), renderQueue_}, texture_.Shared());
    return *shared_;
}

const Material& MeshRenderer::CurrentMaterial() {
    return ResolveMaterial(RenderSystem::Instance());
}

Material& MeshRenderer::GetMaterial() {
    // CurrentMaterial runs first, so the copy starts from a material resolved for the present
    // generation. Later setters change the copy in place, so references to it stay good while this
    // component lives.
    if (!own_) own_ = std::make_unique<Material>(CurrentMaterial());
    return *own_;
}

void MeshRenderer::ResolveMesh() {
    // Set before the search, so a name that fails is warned about once, not every frame.
    meshResolved_ = true;
    primitive_ = PrimitiveType::Count;
    if (mesh_.empty()) return;
    for (int i = 0; i < static_cast<int>(PrimitiveType::Count); ++i) {
        if (mesh_ == PrimitiveMeshes::Name(static_cast<PrimitiveType>(i))) {
            primitive_ = static_cast<PrimitiveType>(i);
            return;
        }
    }
    Log::Warning(
        "MeshRenderer on '{}': no mesh named '{}' (known: Cube, Sphere, Cylinder, Capsule, Cone, "
        "Plane, Quad, Torus)",
        GetNode()->Path(), mesh_);
}

void MeshRenderer::AppendTo(DrawList& list, IRenderer& renderer, RenderSystem& system) {
    if (!meshResolved_) ResolveMesh();
    // Count stands for no shape: an empty or unknown name draws nothing.
    if (primitive_ == PrimitiveType::Count) return;
    const Node* node = GetNode();
    list.Add(renderer.PrimitiveMesh(primitive_), &ResolveMaterial(system), node->LocalToWorld(),
             node->Layer());
}

void MeshRenderer::OnEnable() {
    // The fields may have been read or copied while disabled.
    meshResolved_ = false;
    shared_ = nullptr;
    RenderSystem::Instance().Add(this);
}

void MeshRenderer::OnDisable() {
    if (RenderSystem* system = RenderSystem::Find()) system->Remove(this);
}

}  // namespace engine
