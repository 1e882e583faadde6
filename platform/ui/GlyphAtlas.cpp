#include "platform/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// One empty pixel between neighbours so bilinear sampling at a glyph's edge never
// picks up its neighbour.
constexpr int kPadding = 1;

AtlasRect Union(const AtlasRect& a, const AtlasRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    int x0 = std::min(a.x, b.x);
    int y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w);
    int y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize, int maxPages)
    : pageSize_(std::max(16, pageSize)), maxPages_(std::max(1, maxPages)) {
    AddPage();
}

void GlyphAtlas::AddPage() {
    Page page;
    page.pixels.assign(static_cast<std::size_t>(pageSize_) * pageSize_, 0);
    pages_.push_back(std::move(page));
    ++version_;
}

bool GlyphAtlas::Place(Page& page, int w, int h, int& x, int& y) {
    const int pw = w + kPadding;
    const int ph = h + kPadding;
    // Best fit among shelves tall enough but not more than a third taller, so a
    // small glyph does not waste a tall shelf.
    Shelf* best = nullptr;
    for (Shelf& s : page.shelves) {
        if (s.height >= ph && s.height * 3 <= ph * 4 && s.x + pw <= pageSize_) {
            if (!best || s.height < best->height) best = &s;
        }
    }
    if (!best) {
        if (page.nextShelfY + ph > pageSize_ || pw > pageSize_) return false;
        page.shelves.push_back({page.nextShelfY, ph, 0});
        page.nextShelfY += ph;
        best = &page.shelves.back();
    }
    x = best->x;
    y = best->y;
    best->x += pw;
    return true;
}

AtlasRegion GlyphAtlas::Add(int w, int h, const std::uint8_t* pixels, int pitch) {
    AtlasRegion region;
    if (w <= 0 || h <= 0 || w + kPadding > pageSize_ || h + kPadding > pageSize_) return region;
    int x = 0;
    int y = 0;
    int pageIndex = PageCount() - 1;
    // Only the newest page is tried: older ones were full when it was added, and
    // going back for small gaps would cost a scan of every page on every miss.
    if (!Place(pages_[pageIndex], w, h, x, y)) {
        if (PageCount() >= maxPages_) return region;
        AddPage();
        pageIndex = PageCount() - 1;
        if (!Place(pages_[pageIndex], w, h, x, y)) return region;
    }
    Page& page = pages_[pageIndex];
    for (int row = 0; row < h; ++row) {
        std::memcpy(&page.pixels[static_cast<std::size_t>(y + row) * pageSize_ + x],
                    pixels + static_cast<std::ptrdiff_t>(row) * pitch, static_cast<std::size_t>(w));
    }
    region.page = pageIndex;
    region.rect = {x, y, w, h};
    page.dirty = Union(page.dirty, region.rect);
    ++page.version;
    ++version_;
    return region;
}

AtlasRect GlyphAtlas::TakeDirty(int page) {
    AtlasRect r = pages_[page].dirty;
    pages_[page].dirty = {};
    return r;
}

}  // namespace engine
