/*
 * Lays strings out with the system font and checks the result against values worked out another
 * way: glyph advances summed here, source text rebuilt from line ranges, and a picture drawn by
 * SDL_ttf itself. The tests call Layout and then read lines, character boxes and quads back, and
 * LineText turns a line's characters into source bytes, so a lost or doubled character shows up as
 * a string mismatch. Font sizes have to agree: Settings lays out at 20 by default, and the
 * expected metrics come from the same size.
 */
#include "platform/ui/TextLayout.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/platform/text/TextFontFixture.h"

namespace engine {
namespace {

class TextLayoutTest : public SystemFontTest {};

// Adds up plain advances, with no kerning between letters, so a comparison with it holds only
// while the layout places glyphs the same way. DecodeUtf8 moves pos past the character it reads,
// which is what ends the loop.
float WordWidth(Font& font, std::string_view word) {
    float w = 0.0f;
    std::size_t pos = 0;
    while (pos < word.size())
        w += static_cast<float>(font.GetGlyph(RichText::DecodeUtf8(word, pos), false).advance);
    return w;
}

TEST_F(TextLayoutTest, WrapsLatinGreedilyAtSpaces) {
    const std::string text = "the quick brown fox jumps over the lazy dog again and again";
    const float width = 130.0f;
    TextLayout layout;
    layout.Layout(text, Fonts(), Settings(width, 0.0f));
    ASSERT_GT(layout.Lines().size(), 2u);

    Font& font = *Fonts().Get(20);
    const float space = static_cast<float>(font.GetGlyph(U' ', false).advance);
    std::string joined;
    for (std::size_t l = 0; l < layout.Lines().size(); ++l) {
        const std::string line = LineText(layout, text, static_cast<int>(l));
        SCOPED_TRACE(line);
        EXPECT_LE(layout.Lines()[l].width, width);
        // Lines start at word starts and keep the space that ended the previous one.
        EXPECT_NE(line.front(), ' ');
        if (l + 1 < layout.Lines().size()) {
            EXPECT_EQ(line.back(), ' ');
            // Greedy: the next line's first word would not have fitted here.
            const std::string next = LineText(layout, text, static_cast<int>(l + 1));
            const std::string firstWord = next.substr(0, next.find(' '));
            // The line's width leaves out its trailing space, so the space is added back before
            // the next word. With made-up widths, 118 + 5 + 10 = 133 is more than 130 and the
            // break was needed; a sum of 125 would mean the line was broken too early.
            EXPECT_GT(layout.Lines()[l].width + space + WordWidth(font, firstWord), width);
        }
        joined += line;
    }
    EXPECT_EQ(joined, text);
    // The preferred width is that of the unwrapped text, so the 130 given above does not limit it.
    EXPECT_EQ(layout.PreferredWidth(), WordWidth(font, text));
}

// The long word first moves to a line of its own, leaving "ab " behind, and only then is cut into
// pieces of at most 70 px. The joined text shows that the cuts add no hyphen and drop no letter.
TEST_F(TextLayoutTest, BreaksInsideAWordOnlyWhenItIsWiderThanTheLine) {
    const std::string text = "ab Supercalifragilisticexpialidocious";
    TextLayout layout;
    layout.Layout(text, Fonts(), Settings(70.0f, 0.0f));
    ASSERT_GE(layout.Lines().size(), 3u);
    EXPECT_EQ(LineText(layout, text, 0), "ab ");
    std::string joined;
    for (std::size_t l = 0; l < layout.Lines().size(); ++l) {
        EXPECT_LE(layout.Lines()[l].width, 70.0f);
        joined += LineText(layout, text, static_cast<int>(l));
    }
    EXPECT_EQ(joined, text);
}

TEST_F(TextLayoutTest, CjkBreaksBetweenAnyCharactersButNotBeforeClosingPunctuation) {
    // Every ideograph of this font is 20 px wide at 20 px.
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // At 20 px each, 105 holds five ideographs (100) while a sixth would need 120. In the second
    // case 80 would hold four, but the comma may not start a line and so pulls 四 down with it. In
    // the third, the opening bracket would fit as the fourth character but may not end a line. The
    // last breaks where Latin meets an ideograph and keeps "world" whole.
    const Case cases[] = {
        {"一二三四五六七八九十", 105.0f, {"一二三四五", "六七八九十"}},
        {"一二三四，五六", 80.0f, {"一二三", "四，五六"}},
        {"一二三「四五", 80.0f, {"一二三", "「四五"}},
        {"你好world你好", 110.0f, {"你好world", "你好"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout layout;
        layout.Layout(c.text, Fonts(), Settings(c.width, 0.0f));
        ASSERT_EQ(layout.Lines().size(), c.lines.size());
        for (std::size_t l = 0; l < c.lines.size(); ++l) {
            EXPECT_EQ(LineText(layout, c.text, static_cast<int>(l)), c.lines[l]);
        }
    }
}

TEST_F(TextLayoutTest, MixedLineDrawsWhereSdlTtfDrawsIt) {
    // The glyph quads, copied out of the atlas, must rebuild the picture SDL_ttf
    // renders for the whole line: this checks bearings, advances, uv and the atlas
    // copy at once.
    const std::string text = "Hello 世界, and 你好 again";
    TextLayout layout;
    // The zero-sized rectangle keeps the text on one line with its corner at the origin, so quad
    // coordinates serve directly as pixel positions in the reference picture.
    layout.Layout(text, Fonts(), Settings(0.0f, 0.0f));
    ASSERT_EQ(layout.Lines().size(), 1u);

    // SDL_ttf counts its initialisations, so this call and the TTF_Quit below cancel out and leave
    // other users of the library running.
    TTF_Init();
    TTF_Font* ref = TTF_OpenFontIndex(FontPath().c_str(), 20, 0);
    ASSERT_NE(ref, nullptr);
    // Blended rendering gives 32-bit ARGB pixels with the glyph coverage in the alpha byte, which
    // is why the copy below shifts right by 24.
    SDL_Surface* s = TTF_RenderUTF8_Blended(ref, text.c_str(), SDL_Color{255, 255, 255, 255});
    ASSERT_NE(s, nullptr);
    const int w = s->w;
    const int h = s->h;
    std::vector<int> want(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
            want[static_cast<std::size_t>(y) * w + x] = static_cast<int>(row[x] >> 24);
        }
    }
    SDL_FreeSurface(s);
    TTF_CloseFont(ref);
    TTF_Quit();

    std::vector<int> got(want.size(), 0);
    const GlyphAtlas& atlas = Fonts().Atlas();
    const int page = atlas.PageSize();
    for (const GlyphQuad& q : layout.Quads()) {
        // Texture coordinates are fractions of the page: on a page of 1024, 0.125 is pixel 128.
        // Rounding matters because a plain cast would cut a product of 127.9999 to 127.
        const int u0 = static_cast<int>(std::lround(q.uv0.x * page));
        const int v0 = static_cast<int>(std::lround(q.uv0.y * page));
        for (int y = 0; y < static_cast<int>(q.max.y - q.min.y); ++y) {
            for (int x = 0; x < static_cast<int>(q.max.x - q.min.x); ++x) {
                const int dx = static_cast<int>(q.min.x) + x;
                const int dy = static_cast<int>(q.min.y) + y;
                ASSERT_TRUE(dx >= 0 && dx < w && dy >= 0 && dy < h)
                    << "quad outside the line at " << dx << "," << dy;
                got[static_cast<std::size_t>(dy) * w + dx] =
                    atlas.PagePixels(q.page)[static_cast<std::size_t>(v0 + y) * page + u0 + x];
            }
        }
    }
    int inked = 0;
    int differing = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (want[i] > 0) ++inked;
        // Coverage may differ by up to 16 out of 255: 200 against 184 passes, 200 against 183 is
        // counted.
        if (std::abs(want[i] - got[i]) > 16) ++differing;
    }
    // Without this floor, two blank pictures would agree and the test would pass having compared
    // nothing.
    ASSERT_GT(inked, 500);
    EXPECT_EQ(differing, 0) << "of " << inked << " inked pixels";
}

TEST_F(TextLayoutTest, AlignsInTheRectangle) {
    const float rw = 300.0f;
    const float rh = 100.0f;
    struct Case {
        TextAnchor anchor;
        float fx;
        float fy;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0.0f, 0.0f},    {TextAnchor::UpperCenter, 0.5f, 0.0f},
        {TextAnchor::UpperRight, 1.0f, 0.0f},   {TextAnchor::MiddleLeft, 0.0f, 0.5f},
        {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1.0f, 0.5f},
        {TextAnchor::LowerLeft, 0.0f, 1.0f},    {TextAnchor::LowerCenter, 0.5f, 1.0f},
        {TextAnchor::LowerRight, 1.0f, 1.0f},
    };
    // Two lines of different width tell aligning each line from aligning the block as a whole.
    const std::string text = "Wide line here\nab";
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextLayoutSettings s = Settings(rw, rh);
        s.alignment = c.anchor;
        TextLayout layout;
        layout.Layout(text, Fonts(), s);
        ASSERT_EQ(layout.Lines().size(), 2u);
        const float textHeight = layout.PreferredHeight();
        EXPECT_NEAR(layout.Lines()[0].top, (rh - textHeight) * c.fy, 0.5f);
        for (const TextLine& line : layout.Lines()) {
            // Each line is aligned on its own.
            EXPECT_NEAR(line.x, (rw - line.width) * c.fx, 0.5f);
            EXPECT_EQ(layout.Characters()[line.firstCharacter].min.x, line.x);
        }
        // Glyphs move with their line.
        EXPECT_NEAR(layout.Quads().front().min.x - layout.Lines()[0].x,
                    static_cast<float>(Fonts().Get(20)->GetGlyph(U'W', false).bearingX), 0.01f);
    }
}

TEST_F(TextLayoutTest, LineSpacingScalesTheDistanceBetweenLines) {
    const float h = static_cast<float>(Fonts().Get(20)->LineHeight());
    for (float spacing : {1.0f, 1.5f, 0.8f}) {
        SCOPED_TRACE(spacing);
        TextLayoutSettings s = Settings(200.0f, 0.0f);
        s.lineSpacing = spacing;
        TextLayout layout;
        layout.Layout("one\ntwo\nthree", Fonts(), s);
        ASSERT_EQ(layout.Lines().size(), 3u);
        EXPECT_NEAR(layout.Lines()[1].top - layout.Lines()[0].top, h * spacing, 0.5f);
        EXPECT_NEAR(layout.Lines()[2].top - layout.Lines()[0].top, 2 * h * spacing, 0.5f);
        // Spacing stretches the two gaps but not the last line. With a line height of 20 and
        // spacing 1.5 the tops are 0, 30 and 60, and the height is 60 + 20 = 80.
        EXPECT_NEAR(layout.PreferredHeight(), 2 * h * spacing + h, 0.01f);
    }
}

TEST_F(TextLayoutTest, EveryVisibleCharacterHasABoxTracedToItsSource) {
    const std::string text = "<color=red>你好</color>, <b>world</b>\n第二 line";
    TextLayout layout;
    layout.Layout(text, Fonts(), Settings(400.0f, 200.0f));
    RichText rich;
    rich.Parse(text, TextStyle{});
    ASSERT_EQ(layout.Characters().size(), static_cast<std::size_t>(rich.VisibleCharCount()));
    EXPECT_EQ(layout.VisibleCharCount(), rich.VisibleCharCount());

    // sourceIndex counts code points of the source, markup included.
    std::vector<std::size_t> offsets;
    // Records the byte where each code point starts, before decoding moves on. The eleven ASCII
    // characters of the tag put 你 at index 11 and byte 11, and 好 at index 12 but byte 14.
    for (std::size_t pos = 0; pos < text.size(); RichText::DecodeUtf8(text, pos))
        offsets.push_back(pos);
    for (const CharacterQuad& c : layout.Characters()) {
        ASSERT_LT(c.sourceIndex, offsets.size());
        EXPECT_EQ(offsets[c.sourceIndex], c.byteOffset);
    }
    EXPECT_EQ(layout.Characters().front().sourceIndex, 11u);  // after "<color=red>"

    // Boxes run left to right without overlap on each line, and a click finds them.
    for (std::size_t i = 0; i < layout.Characters().size(); ++i) {
        const CharacterQuad& c = layout.Characters()[i];
        if (i > 0 && layout.Characters()[i - 1].line == c.line) {
            EXPECT_GE(c.min.x, layout.Characters()[i - 1].max.x);
        }
        EXPECT_EQ(layout.CharacterAt((c.min + c.max) * 0.5f), static_cast<int>(i));
    }
    EXPECT_EQ(layout.CharacterAt({-5.0f, 5.0f}), -1);
    EXPECT_EQ(layout.Lines()[1].top, layout.Characters().back().min.y);
}

TEST_F(TextLayoutTest, SizeMarkupRaisesTheLineAndSharesTheBaseline) {
    Font& small = *Fonts().Get(20);
    Font& big = *Fonts().Get(40);
    TextLayout layout;
    layout.Layout("small <size=40>BIG</size> x\nnext", Fonts(), Settings(0.0f, 0.0f));
    ASSERT_EQ(layout.Lines().size(), 2u);
    const TextLine& first = layout.Lines()[0];
    EXPECT_EQ(first.height, static_cast<float>(big.LineHeight()));
    EXPECT_EQ(first.baseline, static_cast<float>(big.Ascent()));
    EXPECT_EQ(layout.Lines()[1].top, static_cast<float>(big.LineHeight()));
    EXPECT_EQ(layout.Lines()[1].height, static_cast<float>(small.LineHeight()));
    // Letters without descenders sit on the shared baseline, small or big.
    const int bottomOfL = small.GetGlyph(U'l', false).height - small.GetGlyph(U'l', false).bearingY;
    // bearingY runs from the baseline up to the glyph's top, so height minus bearingY is how far
    // it reaches below: 15 high with a bearing of 15 gives 0.
    const int bottomOfB = big.GetGlyph(U'B', false).height - big.GetGlyph(U'B', false).bearingY;
    const GlyphQuad& l = layout.Quads()[3];  // s m a l
    // Spaces and markup produce no quad, so only drawn letters count towards the index.
    const GlyphQuad& b = layout.Quads()[5];  // s m a l l B
    EXPECT_EQ(l.max.y, first.baseline + static_cast<float>(bottomOfL));
    EXPECT_EQ(b.max.y, first.baseline + static_cast<float>(bottomOfB));
    EXPECT_GT(b.max.y - b.min.y, 1.5f * (l.max.y - l.min.y));
}

TEST_F(TextLayoutTest, TruncatesLinesBelowTheRectangle) {
    const float h = static_cast<float>(Fonts().Get(20)->LineHeight());
    const std::string text = "1\n2\n3\n4\n5";
    // Room for two and a half lines: the third would be cut through, so it is dropped whole.
    TextLayoutSettings s = Settings(100.0f, h * 2.5f);
    TextLayout layout;
    layout.Layout(text, Fonts(), s);
    EXPECT_EQ(layout.Lines().size(), 2u);
    EXPECT_EQ(layout.Characters().size(), 2u);
    EXPECT_EQ(layout.VisibleCharCount(), 5);
    EXPECT_NEAR(layout.PreferredHeight(), 5 * h, 0.01f);

    s.rectSize.y = 2 * h;  // exactly two lines still fit
    layout.Layout(text, Fonts(), s);
    EXPECT_EQ(layout.Lines().size(), 2u);

    s.verticalOverflow = VerticalOverflow::Overflow;
    layout.Layout(text, Fonts(), s);
    EXPECT_EQ(layout.Lines().size(), 5u);
    EXPECT_EQ(layout.Characters().size(), 5u);
}

TEST_F(TextLayoutTest, NoWrapKeepsOneLine) {
    TextLayoutSettings s = Settings(50.0f, 0.0f);
    s.wrap = false;
    TextLayout layout;
    layout.Layout("a line much wider than fifty pixels", Fonts(), s);
    EXPECT_EQ(layout.Lines().size(), 1u);
    EXPECT_GT(layout.Lines()[0].width, 50.0f);
}

TEST_F(TextLayoutTest, EffectsDrawOffsetCopiesUnderneath) {
    TextLayoutSettings s = Settings(0.0f, 0.0f);
    s.style.color = {1.0f, 1.0f, 1.0f, 0.5f};
    s.shadow = {true, {0.0f, 0.0f, 0.0f, 0.8f}, {2.0f, 3.0f}};
    s.outline = {true, {0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f}};
    TextLayout layout;
    layout.Layout("Ab 中", Fonts(), s);
    // A, b and 中; the space draws nothing. Each glyph has one shadow copy, four outline copies and
    // itself, making 18 quads: 0 to 2 shadow, 3 to 14 outline, 15 to 17 the text. The shadow does
    // not copy the outline, or there would be more.
    const std::size_t glyphs = 3;
    ASSERT_EQ(layout.Quads().size(), glyphs * 6);
    ASSERT_EQ(static_cast<std::size_t>(layout.EffectQuadCount()), glyphs * 5);
    const auto& q = layout.Quads();
    const GlyphQuad& main = q[glyphs * 5];
    EXPECT_EQ(main.color, s.style.color);
    // Shadow first: one copy per glyph at +distance, its alpha scaled by the glyph's.
    EXPECT_EQ(q[0].min, main.min + glm::vec2(2.0f, 3.0f));
    EXPECT_EQ(q[0].uv0, main.uv0);
    EXPECT_FLOAT_EQ(q[0].color.a, 0.4f);
    // Then the outline's four diagonal copies.
    std::vector<glm::vec2> offsets;
    // Index 3 + 3k is the first glyph in outline pass k, so 3, 6, 9 and 12; the order of the four
    // directions is left open.
    for (std::size_t k = 0; k < 4; ++k)
        offsets.push_back(q[glyphs + k * glyphs].min - main.min);
    for (glm::vec2 want : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)}) {
        EXPECT_NE(std::find(offsets.begin(), offsets.end(), want), offsets.end());
    }
    EXPECT_EQ(q[glyphs].color, glm::vec4(0.0f, 0.0f, 1.0f, 0.5f));
}

TEST_F(TextLayoutTest, EmptyAndBlankTexts) {
    TextLayout layout;
    layout.Layout("", Fonts(), Settings(100.0f, 100.0f));
    EXPECT_TRUE(layout.Lines().empty());
    EXPECT_TRUE(layout.Quads().empty());
    EXPECT_EQ(layout.PreferredHeight(), 0.0f);

    // A trailing break makes an empty last line; spaces have boxes but no quads.
    layout.Layout("  \n", Fonts(), Settings(100.0f, 100.0f));
    EXPECT_EQ(layout.Lines().size(), 2u);
    EXPECT_EQ(layout.Characters().size(), 2u);
    EXPECT_TRUE(layout.Quads().empty());
    // Trailing spaces do not count towards the width, so a line of nothing else measures 0.
    EXPECT_EQ(layout.Lines()[0].width, 0.0f);
}

}  // namespace
}  // namespace engine
