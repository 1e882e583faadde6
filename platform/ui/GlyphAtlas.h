#pragma once
// GlyphAtlas: single-channel (coverage) texture pages that glyph bitmaps are packed
// into on demand. The atlas owns the CPU pixel buffers; the renderer owns the GPU
// textures and uploads from here: each page keeps a version counter that bumps on
// every write and the rectangle written since the renderer last took it, so only
// changed regions travel. When a page is full a new one is added (up to a limit);
// pages never move or grow, so a glyph's page and uv stay valid for the atlas's life.
// Owned by a FontLibrary, shared by all its Fonts.
#include <cstdint>
#include <vector>

namespace engine {

// A rectangle in page pixels; empty when w or h is 0.
struct AtlasRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
};

// Where one packed bitmap landed.
struct AtlasRegion {
    int page = -1;
    AtlasRect rect;
};

class GlyphAtlas {
  public:
    static constexpr int kDefaultPageSize = 1024;
    static constexpr int kDefaultMaxPages = 8;

    explicit GlyphAtlas(int pageSize = kDefaultPageSize, int maxPages = kDefaultMaxPages);

    // Copies a w x h coverage bitmap (rows `pitch` bytes apart) into the atlas.
    // Returns the region, or page -1 when the bitmap is larger than a page or every
    // page allowed is full. A 0-sized bitmap takes no space and returns page -1.
    AtlasRegion Add(int w, int h, const std::uint8_t* pixels, int pitch);

    int PageSize() const { return pageSize_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    int MaxPages() const { return maxPages_; }
    // Row-major PageSize() x PageSize() bytes; row 0 is uv v = 0.
    const std::uint8_t* PagePixels(int page) const { return pages_[page].pixels.data(); }
    // Bumps on every write to the page.
    std::uint64_t PageVersion(int page) const { return pages_[page].version; }
    // The union of everything written to the page since the last TakeDirty.
    AtlasRect DirtyRect(int page) const { return pages_[page].dirty; }
    // Returns the dirty rectangle and marks the page clean (the renderer calls this
    // after uploading).
    AtlasRect TakeDirty(int page);
    // Bumps on every write to any page and when a page is added: one number the
    // renderer compares per frame.
    std::uint64_t Version() const { return version_; }

  private:
    // Shelf packing: glyphs of one font size have near-equal heights, so rows
    // ("shelves") of a fixed height waste little and pack in O(shelves).
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct Page {
        std::vector<std::uint8_t> pixels;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        std::uint64_t version = 0;
        AtlasRect dirty;
    };

    bool Place(Page& page, int w, int h, int& x, int& y);
    void AddPage();

    int pageSize_;
    int maxPages_;
    std::vector<Page> pages_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
