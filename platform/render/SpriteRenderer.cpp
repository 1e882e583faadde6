/*
 * Turns a sprite into one quad in the draw list, with a material borrowed from the render system.
 * The material pointer is cached between frames and dropped when the sprite, colour or renderer
 * generation changes, so the next AppendTo fetches another.
 */
#include "platform/render/SpriteRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Node.h"
#include "platform/render/DrawList.h"
#include "platform/render/IRenderer.h"
#include "platform/render/RenderSystem.h"

namespace engine {

void SpriteRenderer::SetSprite(AssetRef<Sprite> sprite) {
    sprite_ = std::move(sprite);
    shared_ = nullptr;
}

void SpriteRenderer::SetColor(const glm::vec4& color) {
    color_ = color;
    shared_ = nullptr;
}

glm::vec2 SpriteRenderer::Size() const {
    const Sprite* s = sprite_.Get();
    if (!s || s->pixelsPerUnit <= 0.0f) return glm::vec2(0.0f);
    // An empty rect means the whole image; a 200 x 100 rect at 100 pixels per unit gives 2 x 1
    // units.
    const glm::vec2 pixels = s->rect.z > 0.0f && s->rect.w > 0.0f
                                 ? glm::vec2(s->rect.z, s->rect.w)
                                 : glm::vec2(static_cast<float>(s->width), static_cast<float>(s->height));
    return pixels / s->pixelsPerUnit;
}

void SpriteRenderer::AppendTo(DrawList& list, IRenderer& renderer, RenderSystem& system) {
    const Sprite* s = sprite_.Get();
    if (!s) return;
    const glm::vec2 size = Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // A renderer switch frees the shared materials, so the cached pointer must go before it is
    // used.
    if (generation_ != system.ResourceGeneration()) {
        generation_ = system.ResourceGeneration();
        shared_ = nullptr;
    }
    if (!shared_)
        shared_ = system.SharedMaterial({ShaderKind::Sprite, color_, s, RenderQueues::ShaderDefault},
                                        sprite_.Shared());

    // The built-in quad is 1 x 1 around its centre; the pivot moves the sprite so
    // that the pivot point sits on the node.
    const glm::vec2 offset = (glm::vec2(0.5f) - s->pivot) * size;
    // The offset is already in sized units, so it is applied before the scale; pivot (0, 0) with
    // size 2 x 1 shifts the quad by (1, 0.5).
    glm::mat4 model = glm::translate(GetNode()->LocalToWorld(), glm::vec3(offset, 0.0f));
    model = glm::scale(model, glm::vec3(size, 1.0f));
    DrawItem& item =
        list.Add(renderer.PrimitiveMesh(PrimitiveType::Quad), shared_, model, GetNode()->Layer());
    item.billboard = billboard_;
}

void SpriteRenderer::OnEnable() {
    shared_ = nullptr;
    RenderSystem::Instance().Add(this);
}

void SpriteRenderer::OnDisable() {
    if (RenderSystem* system = RenderSystem::Find()) system->Remove(this);
}

}  // namespace engine
