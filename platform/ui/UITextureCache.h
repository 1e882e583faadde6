#pragma once
// UITextureCache: the renderer textures behind the interface's texture keys —
// one per sprite, made from its pixels the first time it is drawn, and one per
// glyph atlas page, re-uploaded (only the part written since) when the atlas
// grows. Belongs to the render system and to one renderer at a time: given
// another renderer it forgets the handles of the old one (which owns and frees
// them). Lookups allocate nothing once every texture exists.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderHandles.h"
#include "platform/ui/UIMesh.h"

namespace engine {

class IRenderer;
class UIFonts;

class UITextureCache {
  public:
    // Points the cache at `renderer`, dropping the handles of any other one.
    void Bind(IRenderer& renderer);
    // Creates or updates the textures of every glyph page of the fonts' atlases.
    void SyncGlyphPages(UIFonts& fonts);
    // The texture for a key (invalid, which samples white, for White).
    TextureHandle Resolve(const UITextureKey& key);
    // Destroys every texture made on the bound renderer and forgets them.
    void Release();

    size_t SpriteTextureCount() const { return sprites_.size(); }
    size_t PageTextureCount() const { return pages_.size(); }

  private:
    struct SpriteTexture {
        std::shared_ptr<const Sprite> sprite;  // keeps the address from being reused
        TextureHandle handle;
    };
    struct PageTexture {
        FontLibrary* fonts = nullptr;
        int page = 0;
        TextureHandle handle;
        uint64_t version = 0;
    };

    IRenderer* renderer_ = nullptr;
    std::unordered_map<const Sprite*, SpriteTexture> sprites_;
    std::vector<PageTexture> pages_;
    std::vector<uint8_t> scratch_;  // a dirty rectangle of a page, rows packed
};

}  // namespace engine
