#pragma once
// MeshRenderer: draws one of the renderer's built-in shapes ("Cube", "Sphere",
// "Cylinder", "Capsule", "Cone", "Plane", "Quad", "Torus", at their default size;
// the node's scale sizes it) with a material made from its settings: shader,
// colour, optional texture and render queue. While enabled it is listed with the
// render system and drawn by every camera that sees its node's layer.
//
// Materials are made lazily. Renderers whose settings are equal share one
// material (the render system keeps them); changing a setting picks the shared
// material of the new settings. Code that wants to change the material itself
// (its colour every frame, the rendering-mode switches, keywords, the queue) takes
// GetMaterial(): the renderer's own copy, made once, which it draws with from
// then on. Owned by its node.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/data/AssetRef.h"
#include "platform/data/FieldCodecEnums.h"
#include "platform/data/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/PrimitiveMeshes.h"

namespace engine {

class DrawList;
class IRenderer;
class RenderSystem;

RUNNER_ENUM_NAMES(ShaderKind, Lit, Unlit, Track, Transparent, Sprite);

class MeshRenderer : public Component {
    RUNNER_FIELDS(mesh_, shader_, color_, texture_, renderQueue_);

  public:
    const char* TypeName() const override { return "MeshRenderer"; }

    const std::string& Mesh() const { return mesh_; }
    void SetMesh(std::string primitiveName);
    ShaderKind Shader() const { return shader_; }
    void SetShader(ShaderKind shader);
    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color);
    const AssetRef<Sprite>& Texture() const { return texture_; }
    void SetTexture(AssetRef<Sprite> texture);
    // -1: the shader's own queue.
    int RenderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue);

    // What it draws with now: its own material once taken, else the shared one.
    const Material& CurrentMaterial();
    // Its own material, made from the current one on first call and drawn with
    // from then on.
    Material& GetMaterial();
    bool HasOwnMaterial() const { return own_ != nullptr; }

    // Adds this frame's draw to `list` (the render system's collection step).
    void AppendTo(DrawList& list, IRenderer& renderer, RenderSystem& system);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderSystem;
    const Material& ResolveMaterial(RenderSystem& system);
    void ResolveMesh();

    std::string mesh_;
    ShaderKind shader_ = ShaderKind::Lit;
    glm::vec4 color_{1.0f};
    AssetRef<Sprite> texture_;
    int renderQueue_ = RenderQueues::ShaderDefault;

    std::unique_ptr<Material> own_;
    const Material* shared_ = nullptr;
    uint32_t generation_ = 0;  // the render system's resource generation shared_ belongs to
    PrimitiveType primitive_ = PrimitiveType::Count;
    bool meshResolved_ = false;
    int slot_ = -1;  // index in the render system's list while enabled
};

}  // namespace engine
