/*
 * Lays out a string as glyph quads and character boxes, with y down from the top-left. Layout runs
 * its steps in a fixed order, each using what the earlier ones left in the members: rich_ yields
 * styled runs, BuildItems measures their characters, BreakLines cuts the items into line spans,
 * Emit places the spans that are shown, and AddEffects puts shadow and outline copies ahead of the
 * glyphs. Items hold pointers to fonts and glyphs, which must stay valid until Emit is done.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"

namespace engine {

namespace {

// A tab is as wide as this many spaces.
constexpr int kTabSpaces = 4;

bool IsSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000;
}

// Ideographs, kana, hangul, CJK punctuation and full-width forms: a line may break
// on either side of any of them.
bool IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

// Characters that must not start a line (closing punctuation)...
bool NoBreakBefore(char32_t cp) {
    static constexpr char32_t kList[] = {
        U',',   U'.',   U'!',   U'?',   U':',   U';',   U')',   U']',   U'}',   U'%',   0x3001,
        0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1A, 0xFF1B, 0xFF09, 0xFF3D, 0xFF5D, 0x300D,
        0x300F, 0x3011, 0x300B, 0x3009, 0x3015, 0x2026, 0x00B7, 0x30FC, 0xFF5E, 0x201D, 0x2019};
    return std::find(std::begin(kList), std::end(kList), cp) != std::end(kList);
}

// ...and ones that must not end it (opening punctuation).
bool NoBreakAfter(char32_t cp) {
    static constexpr char32_t kList[] = {U'(',   U'[',   U'{',   0xFF08, 0xFF3B, 0xFF5B, 0x300C,
                                         0x300E, 0x3010, 0x300A, 0x3008, 0x3014, 0x201C, 0x2018};
    return std::find(std::begin(kList), std::end(kList), cp) != std::end(kList);
}

// Tells whether a line may break between two neighbours. Spaces stay with the text before them, so
// in "a b" the break falls after the space and not before it. The order of the tests matters: a
// space allows a break even ahead of closing punctuation, while the punctuation rules overrule the
// freedom to break around CJK characters. Two Latin letters never part here.
bool BreakBetween(char32_t a, char32_t b) {
    if (IsSpace(b)) return false;
    if (IsSpace(a)) return true;
    if (NoBreakBefore(b) || NoBreakAfter(a)) return false;
    return IsCjk(a) || IsCjk(b);
}

float AnchorX(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

float AnchorY(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

// Whole pixels keep glyph bitmaps on the pixel grid (crisp, no resampling).
float Snap(float v) {
    // Halves go up, for negative values as well: 2.5 gives 3 and -2.5 gives -2.
    return std::floor(v + 0.5f);
}

}  // namespace

void TextLayout::Layout(std::string_view text, FontLibrary& fonts, const TextLayoutSettings& settings) {
    // Everything is emptied first, so the early return below leaves an empty layout and not the
    // previous text's.
    items_.clear();
    spans_.clear();
    lines_.clear();
    characters_.clear();
    glyphs_.clear();
    quads_.clear();
    effectQuads_ = 0;
    preferredWidth_ = 0.0f;
    preferredHeight_ = 0.0f;

    if (settings.richText) {
        rich_.Parse(text, settings.style);
    } else {
        rich_.SetPlain(text, settings.style);
    }
    Font* baseFont = fonts.Get(settings.style.size);
    if (!baseFont) return;

    BuildItems(text, fonts, *baseFont);
    // A width of zero or less means no limit, so only '\n' ends a line.
    const bool bounded = settings.wrap && settings.rectSize.x > 0.0f;
    BreakLines(bounded ? settings.rectSize.x : std::numeric_limits<float>::infinity(), *baseFont);

    // Line tops: each line advances by its own height times the spacing; the last
    // line counts its full height once.
    const float spacing = settings.lineSpacing;
    float top = 0.0f;
    for (LineSpan& s : spans_) {
        s.top = top;
        top += static_cast<float>(s.height) * spacing;
    }
    // Height of the first count lines. Two lines of height 20 at spacing 1.5 have tops 0 and 30,
    // so the result is 50 and not 60.
    auto heightOf = [&](int count) {
        if (count == 0) return 0.0f;
        const LineSpan& last = spans_[count - 1];
        return last.top + static_cast<float>(last.height);
    };
    const int total = static_cast<int>(spans_.size());
    preferredHeight_ = heightOf(total);

    int shown = total;
    if (settings.verticalOverflow == VerticalOverflow::Truncate && settings.rectSize.y > 0.0f) {
        // A small tolerance so a text exactly as tall as its box is not cut.
        const float limit = settings.rectSize.y + 0.01f;
        shown = 0;
        // Only whole lines are kept: three lines of 20 at spacing 1 in a box of 45 give heights
        // 20, 40 and 60, so two are shown. A box lower than its first line shows none.
        while (shown < total && heightOf(shown + 1) <= limit)
            ++shown;
    }
    // Passes the height of the shown lines, not of the whole text, so the vertical alignment
    // ignores what was cut.
    Emit(settings, shown, heightOf(shown));
    AddEffects(settings);
}

// Makes one item for each newline and visible character, with its advance, its kerning to the item
// before it and whether a line may break ahead of it. On the way it finds the preferred width: the
// widest '\n'-delimited line before any wrapping, without trailing spaces.
void TextLayout::BuildItems(std::string_view text, FontLibrary& fonts, Font& baseFont) {
    const std::vector<TextRun>& runs = rich_.Runs();
    float hardLine = 0.0f;   // width of the current '\n'-delimited line so far
    float inkedLine = 0.0f;  // the same up to its last non-space character
    for (std::uint32_t r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        Font* font = fonts.Get(run.style.size);
        if (!font) font = &baseFont;
        const bool bold = run.style.bold;
        // Needs run.text to be a view into text itself; the pointer difference is then the run's
        // byte offset.
        const auto runOffset = static_cast<std::uint32_t>(run.text.data() - text.data());
        std::uint32_t sourceIndex = run.firstChar;
        std::size_t pos = 0;
        while (pos < run.text.size()) {
            // Taken before decoding, which moves pos on to the next character.
            const auto byteOffset = runOffset + static_cast<std::uint32_t>(pos);
            const char32_t cp = RichText::DecodeUtf8(run.text, pos);
            // Counted before the visibility test, so skipped characters still use up an index and
            // the later ones keep their place in the source.
            const std::uint32_t index = sourceIndex++;
            if (cp != U'\n' && !RichText::IsVisible(cp)) continue;
            const Item* prev = items_.empty() ? nullptr : &items_.back();
            Item it;
            it.cp = cp;
            it.sourceIndex = index;
            it.byteOffset = byteOffset;
            it.run = r;
            it.font = font;
            if (cp == U'\n') {
                it.newline = true;
                items_.push_back(it);
                // Trailing spaces do not count: with advances of 10, "ab" and two spaces leave
                // hardLine at 40 but inkedLine at 20.
                preferredWidth_ = std::max(preferredWidth_, inkedLine);
                hardLine = inkedLine = 0.0f;
                continue;
            }
            it.space = IsSpace(cp);
            if (cp == U'\t') {
                // A tab gets an advance but no glyph, so Emit gives it a box and draws nothing.
                it.advance = kTabSpaces * font->GetGlyph(U' ', bold).advance;
            } else {
                it.glyph = &font->GetGlyph(cp, bold);
                it.advance = it.glyph->advance;
            }
            if (prev && !prev->newline) {
                // Kerning applies only within one font and weight. The break test below has no
                // such limit, so a line may also break where the style changes.
                if (prev->font == font && runs[prev->run].style.bold == bold) {
                    it.kern = font->Kerning(prev->cp, cp, bold);
                }
                it.breakBefore = BreakBetween(prev->cp, cp);
            }
            // prev must not be used after this, as push_back may move the items.
            items_.push_back(it);
            hardLine += static_cast<float>(it.kern + it.advance);
            if (!it.space) inkedLine = hardLine;
        }
    }
    preferredWidth_ = std::max(preferredWidth_, inkedLine);
}

// Fills each line greedily. With advances of 10 and a maxWidth of 45, "ab cde" reaches 40 at 'c'
// and would reach 50 at 'd'; the line ends before 'c', the last break, and measuring starts again
// from there.
void TextLayout::BreakLines(float maxWidth, Font& baseFont) {
    const int n = static_cast<int>(items_.size());
    if (n == 0) return;
    int lineStart = 0;
    int lastBreak = -1;
    float x = 0.0f;
    for (int i = 0; i < n;) {
        const Item& it = items_[i];
        if (it.newline) {
            EndLine(lineStart, i, baseFont);
            lineStart = i + 1;
            lastBreak = -1;
            x = 0.0f;
            ++i;
            continue;
        }
        // Noted before the width test, so an item that overflows can itself be the place to break.
        if (i > lineStart && it.breakBefore) lastBreak = i;
        const float w = static_cast<float>((i > lineStart ? it.kern : 0) + it.advance);
        // A line's first item is taken whatever its width, so each pass moves forward even when
        // one character is wider than maxWidth. Spaces never wrap; they hang past the edge.
        if (i > lineStart && !it.space && x + w > maxWidth) {
            // Break at the last opportunity on this line, or right here when the
            // line is one word; then measure the new line again from its start.
            const int brk = lastBreak > lineStart ? lastBreak : i;
            EndLine(lineStart, brk, baseFont);
            lineStart = brk;
            lastBreak = -1;
            x = 0.0f;
            i = brk;
            continue;
        }
        x += w;
        ++i;
    }
    // Closes the last line. After a final '\n' this span is empty, so "a\n" has two lines.
    EndLine(lineStart, n, baseFont);
}

void TextLayout::EndLine(int begin, int end, Font& baseFont) {
    LineSpan s;
    s.begin = begin;
    s.end = end;
    float x = 0.0f;
    for (int k = begin; k < end; ++k) {
        const Item& it = items_[k];
        // The first item's kerning is left out because its neighbour is on another line.
        // BreakLines and Emit do the same, so the widths agree.
        x += static_cast<float>((k > begin ? it.kern : 0) + it.advance);
        // Stops at the last non-space, so trailing spaces do not push right-aligned or centred
        // text aside.
        if (!it.space) s.width = x;
    }
    // The tallest font on the line sets its height. An empty line takes the font of
    // the break that ends it (or, at the very end, of the break before it).
    int descent = 0;
    auto take = [&](const Font& f) {
        s.ascent = std::max(s.ascent, f.Ascent());
        descent = std::max(descent, f.Descent());
        s.height = std::max(s.height, f.LineHeight());
    };
    for (int k = begin; k < end; ++k)
        take(*items_[k].font);
    if (begin == end) {
        const int n = static_cast<int>(items_.size());
        take(end < n ? *items_[end].font : (n > 0 ? *items_[n - 1].font : baseFont));
    }
    // The greatest ascent and descent may come from different fonts: 16 + 4 and 14 + 6, each 20
    // high, need 22 together.
    s.height = std::max(s.height, s.ascent + descent);
    spans_.push_back(s);
}

// Places the first lineCount spans and fills lines_, characters_ and glyphs_. Without a box width
// the widest shown line stands in for it, so shorter lines still align against that one.
void TextLayout::Emit(const TextLayoutSettings& settings, int lineCount, float visibleHeight) {
    float boxWidth = settings.rectSize.x;
    if (boxWidth <= 0.0f) {
        boxWidth = 0.0f;
        for (int l = 0; l < lineCount; ++l)
            boxWidth = std::max(boxWidth, spans_[l].width);
    }
    const float boxHeight = settings.rectSize.y > 0.0f ? settings.rectSize.y : visibleHeight;
    const float fx = AnchorX(settings.alignment);
    // Goes negative when the text is taller than its box: 60 in 40 gives -10 for the middle
    // anchors and -20 for the lower ones, so it overflows on the matching sides.
    const float offsetY = Snap((boxHeight - visibleHeight) * AnchorY(settings.alignment));
    const std::vector<TextRun>& runs = rich_.Runs();

    for (int l = 0; l < lineCount; ++l) {
        const LineSpan& s = spans_[l];
        TextLine line;
        line.firstCharacter = static_cast<int>(characters_.size());
        line.x = Snap((boxWidth - s.width) * fx);
        line.top = offsetY + Snap(s.top);
        line.height = static_cast<float>(s.height);
        line.baseline = line.top + static_cast<float>(s.ascent);
        line.width = s.width;
        float pen = line.x;
        for (int k = s.begin; k < s.end; ++k) {
            const Item& it = items_[k];
            if (k > s.begin) pen += static_cast<float>(it.kern);
            CharacterQuad c;
            c.sourceIndex = it.sourceIndex;
            c.byteOffset = it.byteOffset;
            c.line = l;
            c.min = {pen, line.top};
            // The box spans the full advance and line height, not just the ink, so spaces can be
            // hit as well.
            c.max = {pen + static_cast<float>(it.advance), line.top + line.height};
            characters_.push_back(c);
            // Items without a bitmap keep their box but add no quad, so indices into glyphs_ and
            // characters_ do not match.
            if (it.glyph && it.glyph->HasBitmap()) {
                const Glyph& g = *it.glyph;
                GlyphQuad q;
                // bearingY counts up from the baseline: with the baseline at 16 and bearingY 12,
                // the glyph's top is at 4.
                q.min = {pen + static_cast<float>(g.bearingX),
                         line.baseline - static_cast<float>(g.bearingY)};
                q.max = q.min + glm::vec2(static_cast<float>(g.width), static_cast<float>(g.height));
                q.uv0 = g.uv0;
                q.uv1 = g.uv1;
                q.color = runs[it.run].style.color;
                q.page = g.page;
                glyphs_.push_back(q);
            }
            pen += static_cast<float>(it.advance);
        }
        line.characterCount = static_cast<int>(characters_.size()) - line.firstCharacter;
        lines_.push_back(line);
    }
}

// Builds the final drawing order: shadow, four outline copies, then the glyphs on top. Ten glyphs
// with both effects give 50 effect quads, counted in effectQuads_, and 60 in all.
void TextLayout::AddEffects(const TextLayoutSettings& settings) {
    auto copies = [&](const TextEffect& e, glm::vec2 offset) {
        for (const GlyphQuad& g : glyphs_) {
            GlyphQuad q = g;
            q.min += offset;
            q.max += offset;
            // Only the alpha of the glyph carries over, so coloured rich text still casts copies
            // in the effect's one colour; 0.5 on 0.5 gives 0.25.
            q.color = {e.color.r, e.color.g, e.color.b, e.color.a * g.color.a};
            quads_.push_back(q);
        }
    };
    if (settings.shadow.enabled) copies(settings.shadow, settings.shadow.distance);
    if (settings.outline.enabled) {
        const glm::vec2 d = settings.outline.distance;
        copies(settings.outline, {d.x, d.y});
        copies(settings.outline, {-d.x, d.y});
        copies(settings.outline, {d.x, -d.y});
        copies(settings.outline, {-d.x, -d.y});
    }
    effectQuads_ = static_cast<int>(quads_.size());
    quads_.insert(quads_.end(), glyphs_.begin(), glyphs_.end());
}

// Returns an index into characters_, not a source index. The right and bottom edges are excluded,
// so where two boxes meet at x = 10 the point belongs to the second. If kerning makes boxes
// overlap, the earlier one wins.
int TextLayout::CharacterAt(glm::vec2 point) const {
    for (std::size_t i = 0; i < characters_.size(); ++i) {
        const CharacterQuad& c = characters_[i];
        if (point.x >= c.min.x && point.x < c.max.x && point.y >= c.min.y && point.y < c.max.y) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace engine
