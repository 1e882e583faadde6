#pragma once
// UIMesh: the screen-space vertices one graphic draws, split into segments that
// each use one texture (a sprite, a glyph atlas page, or none for plain white).
// A graphic owns its mesh and rebuilds it only when something it shows changed;
// the render system copies the segments into UI batches. Buffers keep their
// capacity, so rebuilding a mesh of the same size allocates nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/UIBatch.h"

namespace engine {

struct Sprite;
class FontLibrary;

// What a quad samples. Sprites are kept alive by the key, so a texture made
// for one can never be mistaken for a later sprite at the same address.
struct UITextureKey {
    enum class Kind : uint8_t { White, Sprite, Glyphs };
    Kind kind = Kind::White;
    std::shared_ptr<const Sprite> sprite;  // Kind::Sprite
    FontLibrary* fonts = nullptr;          // Kind::Glyphs: whose atlas
    int page = 0;                          // Kind::Glyphs: which page

    static UITextureKey White() { return {}; }
    static UITextureKey ForSprite(std::shared_ptr<const Sprite> s) {
        UITextureKey k;
        if (s) {
            k.kind = Kind::Sprite;
            k.sprite = std::move(s);
        }
        return k;
    }
    static UITextureKey ForGlyphs(FontLibrary* fonts, int page) {
        UITextureKey k;
        k.kind = Kind::Glyphs;
        k.fonts = fonts;
        k.page = page;
        return k;
    }
    friend bool operator==(const UITextureKey& a, const UITextureKey& b) {
        return a.kind == b.kind && a.sprite == b.sprite && a.fonts == b.fonts && a.page == b.page;
    }
};

struct UIMeshSegment {
    UITextureKey texture;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

struct UIMesh {
    std::vector<UIVertex> vertices;  // four per quad, in UIBatch's corner order
    std::vector<UIMeshSegment> segments;

    void Clear() {
        vertices.clear();
        segments.clear();
    }
    bool Empty() const { return vertices.empty(); }
    // Appends four corners (bottom-left, bottom-right, top-right, top-left, or any
    // convex outline in order) sampling `texture`; joins the last segment when it
    // uses the same texture.
    void AddQuad(const UIVertex& a, const UIVertex& b, const UIVertex& c, const UIVertex& d,
                 const UITextureKey& texture) {
        if (segments.empty() || !(segments.back().texture == texture)) {
            segments.push_back({texture, static_cast<uint32_t>(vertices.size()), 0});
        }
        vertices.push_back(a);
        vertices.push_back(b);
        vertices.push_back(c);
        vertices.push_back(d);
        segments.back().vertexCount += 4;
    }
};

}  // namespace engine
