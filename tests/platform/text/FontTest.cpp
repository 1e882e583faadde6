/*
 * Exercises the path from a FontLibrary to a Font of one size and on to its glyphs. The glyph
 * bitmaps go into an atlas reached through the library, and a glyph records its place there as uv
 * coordinates. A test that expects the atlas to change therefore needs glyphs that have not been
 * requested before.
 */
#include "platform/ui/Font.h"

#include <gtest/gtest.h>

#include "tests/platform/text/TextFontFixture.h"

namespace engine {
namespace {

class FontTest : public SystemFontTest {};

TEST_F(FontTest, MetricsScaleWithSize) {
    Font& f20 = *Fonts().Get(20);
    Font& f40 = *Fonts().Get(40);
    EXPECT_EQ(f20.PixelSize(), 20);
    EXPECT_GT(f20.Ascent(), 0);
    EXPECT_GT(f20.Descent(), 0);
    EXPECT_GE(f20.LineHeight(), f20.Ascent() + f20.Descent());
    // The tolerance leaves room for rounding at each size.
    EXPECT_NEAR(f40.LineHeight(), 2 * f20.LineHeight(), 2);
    // Same size, same Font; out-of-range sizes are clamped, not refused.
    EXPECT_EQ(Fonts().Get(20), &f20);
    ASSERT_NE(Fonts().Get(100000), nullptr);
    EXPECT_EQ(Fonts().Get(100000)->PixelSize(), FontLibrary::kMaxSize);
}

TEST_F(FontTest, GlyphsAreRasterizedOnceIntoTheAtlas) {
    Font& f = *Fonts().Get(23);  // a size no other test uses: its glyphs are new
    const GlyphAtlas& atlas = Fonts().Atlas();
    const std::uint64_t before = atlas.Version();
    const Glyph& zhong = f.GetGlyph(0x4E2D, false);  // 中
    const std::uint64_t after = atlas.Version();
    EXPECT_GT(after, before);
    ASSERT_TRUE(zhong.HasBitmap());
    EXPECT_EQ(zhong.advance, 23);
    EXPECT_GT(zhong.width, 10);
    EXPECT_GT(zhong.height, 10);
    // The uv span times the page size must give the bitmap's width in pixels.
    EXPECT_NEAR((zhong.uv1.x - zhong.uv0.x) * atlas.PageSize(), zhong.width, 1e-3);
    // The same address and an unchanged atlas version show that the second request was served from
    // the cache.
    EXPECT_EQ(&f.GetGlyph(0x4E2D, false), &zhong);
    EXPECT_EQ(atlas.Version(), after);

    // Space: an advance and no bitmap. 'g' reaches below the baseline.
    EXPECT_FALSE(f.GetGlyph(U' ', false).HasBitmap());
    EXPECT_GT(f.GetGlyph(U' ', false).advance, 0);
    const Glyph& g = f.GetGlyph(U'g', false);
    // bearingY is the bitmap's top above the baseline, so the rest hangs below: 15 high with a
    // bearing of 10 reaches down 5.
    EXPECT_GT(g.height - g.bearingY, 2);
}

TEST_F(FontTest, BoldIsWiderThanRegular) {
    Font& f = *Fonts().Get(20);
    for (char32_t cp : {U'A', U'w', char32_t{0x6587}}) {
        const Glyph& regular = f.GetGlyph(cp, false);
        const Glyph& bold = f.GetGlyph(cp, true);
        EXPECT_GT(bold.advance, regular.advance);
        EXPECT_GE(bold.width, regular.width);
        // Bold has its own place in the atlas and does not reuse the regular bitmap.
        EXPECT_NE(bold.uv0, regular.uv0);
    }
}

TEST_F(FontTest, MissingCharacterShowsTheFallback) {
    Font& f = *Fonts().Get(20);
    const Glyph& missing = f.GetGlyph(0x10FFFD, false);  // private use: in no font
    const Glyph& square = f.GetGlyph(0x25A1, false);
    EXPECT_TRUE(missing.HasBitmap());
    EXPECT_EQ(missing.uv0, square.uv0);
    EXPECT_EQ(missing.advance, square.advance);
}

TEST(FontLibrary, UnreadableFileIsInvalid) {
    FontLibrary lib("/nonexistent/font.ttf");
    EXPECT_FALSE(lib.IsValid());
    EXPECT_EQ(lib.Get(20), nullptr);
    TextLayout layout;
    // Layout has to cope with a library whose Get returns null.
    layout.Layout("text", lib, TextLayoutSettings{});
    EXPECT_TRUE(layout.Quads().empty());
}

}  // namespace
}  // namespace engine
