#pragma once
// SpriteRenderer: a sprite drawn in the world — a quad the sprite's size in
// world units (its pixels over its pixels-per-unit, placed by its pivot, scaled
// by the node), tinted by a colour, blended with the sprite shader (both sides,
// no depth write). With `billboard` it turns to face the camera and keeps its
// position and scale. Renderers with the same sprite and colour share one
// material. While enabled it is listed with the render system. Owned by its node.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/data/AssetRef.h"
#include "platform/data/Resources.h"

namespace engine {

class DrawList;
class IRenderer;
class Material;
class RenderSystem;

class SpriteRenderer : public Component {
    RUNNER_FIELDS(sprite_, color_, billboard_);

  public:
    const char* TypeName() const override { return "SpriteRenderer"; }

    const AssetRef<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(AssetRef<Sprite> sprite);
    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color);
    bool Billboard() const { return billboard_; }
    void SetBillboard(bool billboard) { billboard_ = billboard; }

    // The quad's size in world units before the node's scale (zero without a sprite).
    glm::vec2 Size() const;

    // Adds this frame's draw to `list` (the render system's collection step).
    void AppendTo(DrawList& list, IRenderer& renderer, RenderSystem& system);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderSystem;

    AssetRef<Sprite> sprite_;
    glm::vec4 color_{1.0f};
    bool billboard_ = false;

    const Material* shared_ = nullptr;
    uint32_t generation_ = 0;
    int slot_ = -1;
};

}  // namespace engine
