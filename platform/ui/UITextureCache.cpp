/*
 * Maps texture keys to texture handles on one bound renderer. Bind comes first, since the other
 * calls do nothing useful without a renderer; then SyncGlyphPages brings the atlas pages up to
 * date and Resolve answers for each key. Resolve makes sprite textures itself but only looks glyph
 * pages up, so the pages must be synced before glyphs on them are drawn.
 */
#include "platform/ui/UITextureCache.h"

#include <cstring>

#include "platform/data/Resources.h"
#include "platform/render/IRenderer.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UIFonts.h"

namespace engine {

void UITextureCache::Bind(IRenderer& renderer) {
    if (renderer_ == &renderer) return;
    sprites_.clear();
    pages_.clear();
    renderer_ = &renderer;
}

// The renderer stays bound, so a later Resolve or SyncGlyphPages makes the textures afresh.
void UITextureCache::Release() {
    if (!renderer_) return;
    for (auto& [sprite, texture] : sprites_)
        renderer_->DestroyTexture(texture.handle);
    for (const PageTexture& page : pages_)
        renderer_->DestroyTexture(page.handle);
    sprites_.clear();
    pages_.clear();
}

void UITextureCache::SyncGlyphPages(UIFonts& fonts) {
    if (!renderer_) return;
    for (size_t i = 0; i < fonts.LibraryCount(); ++i) {
        FontLibrary* library = fonts.LibraryAt(i);
        if (!library) continue;
        GlyphAtlas& atlas = library->Atlas();
        const int size = atlas.PageSize();
        for (int page = 0; page < atlas.PageCount(); ++page) {
            PageTexture* entry = nullptr;
            for (PageTexture& p : pages_)
                if (p.fonts == library && p.page == page) entry = &p;
            if (!entry) {
                // The atlas's row 0 is v = 0 and the glyph uvs say so; the page goes up as it is.
                TextureDesc desc;
                desc.width = desc.height = size;
                desc.format = TextureFormat::Alpha8;
                pages_.push_back({library, page, renderer_->CreateTexture(desc, atlas.PagePixels(page)),
                                  atlas.PageVersion(page)});
                // The whole page has just gone up, so the pending dirty rectangle is taken and
                // dropped.
                atlas.TakeDirty(page);
                continue;
            }
            if (entry->version == atlas.PageVersion(page)) continue;
            const AtlasRect dirty = atlas.TakeDirty(page);
            entry->version = atlas.PageVersion(page);
            if (dirty.Empty()) continue;
            // The rectangle is cut out of the page into packed rows, one byte per pixel. For a 10
            // x 4 rectangle at (3, 2) on a page 512 wide that is 40 bytes, and the first row
            // starts at 2 * 512 + 3 = 1027.
            scratch_.resize(static_cast<size_t>(dirty.w) * static_cast<size_t>(dirty.h));
            const uint8_t* pixels = atlas.PagePixels(page);
            for (int row = 0; row < dirty.h; ++row)
                std::memcpy(scratch_.data() + static_cast<size_t>(row) * static_cast<size_t>(dirty.w),
                            pixels + static_cast<size_t>(dirty.y + row) * static_cast<size_t>(size) +
                                static_cast<size_t>(dirty.x),
                            static_cast<size_t>(dirty.w));
            renderer_->UpdateTexture(entry->handle, dirty.x, dirty.y, dirty.w, dirty.h, scratch_.data());
        }
    }
}

TextureHandle UITextureCache::Resolve(const UITextureKey& key) {
    if (!renderer_) return {};
    switch (key.kind) {
        case UITextureKey::Kind::White:
            return {};
        case UITextureKey::Kind::Sprite: {
            const Sprite* s = key.sprite.get();
            // RGBA takes four bytes per pixel, so a 2 x 3 sprite needs at least 24. With fewer,
            // the upload would read past the end of the buffer; such a sprite gets the invalid
            // handle instead.
            if (!s || s->width <= 0 || s->height <= 0 ||
                s->pixels.size() < static_cast<size_t>(s->width) * static_cast<size_t>(s->height) * 4)
                return {};
            if (auto it = sprites_.find(s); it != sprites_.end()) return it->second.handle;
            // Sprite pixels are rows from the top; they go up in that order and the
            // image's uvs count v from the top row (see Image).
            TextureDesc desc;
            desc.width = s->width;
            desc.height = s->height;
            desc.format = TextureFormat::RGBA8;
            const TextureHandle handle = renderer_->CreateTexture(desc, s->pixels.data());
            // From now on the sprite is found by its address, so its pixels go up once until
            // Release or a change of renderer.
            sprites_.emplace(s, SpriteTexture{key.sprite, handle});
            return handle;
        }
        case UITextureKey::Kind::Glyphs:
            for (const PageTexture& p : pages_)
                if (p.fonts == key.fonts && p.page == key.page) return p.handle;
            // A page not yet synced yields the invalid handle; it is not made here.
            return {};
    }
    return {};
}

}  // namespace engine
