/*
 * Checks how GlyphAtlas packs bitmaps into square pages of a given size, up to a given number of
 * pages. Add returns the page and rectangle it chose, or page -1 when it refuses. Each write also
 * raises version numbers and grows the page's dirty rectangle, which TakeDirty hands over and
 * clears.
 */
#include "platform/ui/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

// Rectangles that only touch do not overlap: one at x 0 with width 4 and one at x 4 may be
// neighbours.
bool Overlap(const AtlasRect& a, const AtlasRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(GlyphAtlas, PacksWithoutOverlapAndCopiesPixels) {
    GlyphAtlas atlas(128, 4);
    std::vector<AtlasRegion> placed;
    std::vector<std::uint8_t> fill;
    // Glyph-like sizes of a few font sizes, interleaved; each bitmap is filled
    // with its own index so a stray copy shows.
    for (int i = 0; i < 120; ++i) {
        // Widths run from 4 to 20 and heights from 6 to 25; bitmap 2 is 18 x 24.
        const int w = 4 + (i * 7) % 17;
        const int h = 6 + (i % 3) * 8 + (i * 5) % 4;
        // Values run from 1 to 120, so they fit a byte and are never zero.
        fill.assign(static_cast<std::size_t>(w) * h, static_cast<std::uint8_t>(i + 1));
        const AtlasRegion r = atlas.Add(w, h, fill.data(), w);
        ASSERT_GE(r.page, 0) << "bitmap " << i;
        ASSERT_EQ(r.rect.w, w);
        ASSERT_EQ(r.rect.h, h);
        ASSERT_LE(r.rect.x + w, atlas.PageSize());
        ASSERT_LE(r.rect.y + h, atlas.PageSize());
        placed.push_back(r);
    }
    EXPECT_GT(atlas.PageCount(), 1);  // 120 bitmaps do not fit one 128 px page
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            if (placed[i].page == placed[j].page) {
                ASSERT_FALSE(Overlap(placed[i].rect, placed[j].rect)) << i << " and " << j;
            }
        }
        const AtlasRect& r = placed[i].rect;
        const std::uint8_t* px = atlas.PagePixels(placed[i].page);
        // The first and last pixels are enough to show a wrong offset or row stride.
        EXPECT_EQ(px[r.y * atlas.PageSize() + r.x], i + 1);
        EXPECT_EQ(px[(r.y + r.h - 1) * atlas.PageSize() + r.x + r.w - 1], i + 1);
    }
}

TEST(GlyphAtlas, TracksDirtyRegionAndVersion) {
    GlyphAtlas atlas(64, 2);
    const std::uint64_t v0 = atlas.Version();
    const std::vector<std::uint8_t> px(100, 255);
    const AtlasRegion a = atlas.Add(10, 10, px.data(), 10);
    const AtlasRegion b = atlas.Add(5, 5, px.data(), 5);
    ASSERT_EQ(a.page, 0);
    ASSERT_EQ(b.page, 0);
    // Two bitmaps were added, and each counts once.
    EXPECT_EQ(atlas.PageVersion(0), 2u);
    EXPECT_GT(atlas.Version(), v0);
    // The dirty rectangle covers both writes.
    const AtlasRect d = atlas.TakeDirty(0);
    for (const AtlasRect& r : {a.rect, b.rect}) {
        EXPECT_LE(d.x, r.x);
        EXPECT_LE(d.y, r.y);
        EXPECT_GE(d.x + d.w, r.x + r.w);
        EXPECT_GE(d.y + d.h, r.y + r.h);
    }
    EXPECT_TRUE(atlas.DirtyRect(0).Empty());
    // The earlier writes were taken, so the dirty rectangle now covers this bitmap alone.
    const AtlasRegion c = atlas.Add(3, 4, px.data(), 3);
    EXPECT_EQ(atlas.DirtyRect(0).w, 3);
    EXPECT_EQ(atlas.DirtyRect(0).h, 4);
    EXPECT_EQ(atlas.DirtyRect(0).x, c.rect.x);
}

TEST(GlyphAtlas, RefusesWhatCannotFit) {
    GlyphAtlas atlas(32, 2);
    // Large enough for each size tried below.
    const std::vector<std::uint8_t> px(std::size_t{64} * 64, 1);
    EXPECT_EQ(atlas.Add(40, 4, px.data(), 40).page, -1);  // wider than a page
    EXPECT_EQ(atlas.Add(0, 4, px.data(), 1).page, -1);
    // Two pages of 30 x 30 each, then the limit.
    EXPECT_EQ(atlas.Add(30, 30, px.data(), 30).page, 0);
    EXPECT_EQ(atlas.Add(30, 30, px.data(), 30).page, 1);
    // A 30 x 30 bitmap leaves only 2 px strips on a 32 px page, so each needs a page of its own
    // and the third finds none.
    EXPECT_EQ(atlas.Add(30, 30, px.data(), 30).page, -1);
    EXPECT_EQ(atlas.PageCount(), 2);
}

}  // namespace
}  // namespace engine
