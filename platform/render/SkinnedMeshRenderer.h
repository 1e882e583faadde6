#pragma once
// SkinnedMeshRenderer: a mesh made of parts, each bound rigidly to one bone of a
// skeleton (a weight of 1 per part, the low-poly way of skinning). The parts
// are built-in shapes with a bind pose relative to their bone; every frame each
// part is drawn at its bone's world transform times that pose, so the mesh
// follows whatever moves the bones. The bone list is the mesh's own until a
// caller rebinds it (SetBones) to another skeleton with the same bone names;
// that is how clothing made on its own copy of a skeleton is put on a character
// whose animation drives the real one. Owned by its node; drawn by every camera
// that sees the node's layer.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMeshes.h"

namespace engine {

class DrawList;
class IRenderer;
class Node;
class RenderSystem;

// One part of a skinned mesh: a shape on bone `bone` (an index into the bone
// list), posed relative to that bone.
struct SkinPart {
    int bone = 0;
    std::string mesh = "Cube";
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler degrees
    glm::vec3 scale{1.0f};
    glm::vec4 color{1.0f};
};
RUNNER_REFLECT(SkinPart, bone, mesh, position, rotation, scale, color);

class SkinnedMeshRenderer : public Component {
    RUNNER_FIELDS(bones_, parts_, shader_);

  public:
    const char* TypeName() const override { return "SkinnedMeshRenderer"; }

    // The bones the parts hang on, by index; an empty entry hides its parts.
    const std::vector<Ref<Node>>& Bones() const { return bones_; }
    void SetBones(std::vector<Ref<Node>> bones) { bones_ = std::move(bones); }
    const std::vector<SkinPart>& Parts() const { return parts_; }
    void SetParts(std::vector<SkinPart> parts);
    ShaderKind Shader() const { return shader_; }
    // Switches every part's material (a racer fading to a ghost fades its clothes too).
    void SetShader(ShaderKind shader) {
        shader_ = shader;
        dirty_ = true;
    }

    // Adds this frame's draws to `list` (the render system's collection step).
    void AppendTo(DrawList& list, IRenderer& renderer, RenderSystem& system);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderSystem;
    void Resolve(RenderSystem& system);

    std::vector<Ref<Node>> bones_;
    std::vector<SkinPart> parts_;
    ShaderKind shader_ = ShaderKind::Lit;

    // Per part: its shape, its bind pose as a matrix and its shared material.
    struct Resolved {
        PrimitiveType primitive = PrimitiveType::Count;
        glm::mat4 pose{1.0f};
        const Material* material = nullptr;
    };
    std::vector<Resolved> resolved_;
    uint32_t generation_ = 0;
    bool dirty_ = true;
    int slot_ = -1;
};

}  // namespace engine
