#pragma once
// TextLayout: turns a text (rich or plain) into positioned glyph quads for the UI
// renderer, plus a box for every visible character (hit-testing: a hyperlink finds
// its characters' boxes here) and the text's preferred size. One per text element,
// owned by it: its buffers are kept between layouts, so laying out again with the
// glyphs already in the atlas allocates nothing.
//
// Coordinates are pixels in the element's rectangle, origin at its top-left, y down.
// Lines break at '\n' and, with wrapping on, where the next character would pass
// the rectangle's width: after spaces in Latin text, between any two CJK characters
// (never before closing punctuation such as "，" or "。", never after opening
// punctuation), and inside a word only when the word alone is wider than the line.
// Spaces at a break hang past the edge and do not count towards the line's width.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/RichText.h"

namespace engine {

class Font;
class FontLibrary;
struct Glyph;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// What happens to lines below the rectangle's bottom.
enum class VerticalOverflow {
    Truncate,  // lines that do not fit entirely are left out
    Overflow,  // every line is laid out
};

// A copy of every glyph drawn underneath it, offset and recoloured. The outline
// draws four copies at (±x, ±y); the shadow one copy at +distance.
struct TextEffect {
    bool enabled = false;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 0.5f};  // its alpha is scaled by the glyph's
    glm::vec2 distance{1.0f, 1.0f};           // pixels, +y down
};

struct TextLayoutSettings {
    TextStyle style;           // size, colour and bold before any markup
    glm::vec2 rectSize{0.0f};  // width and height; 0 means unbounded in that direction
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;  // times each line's height
    bool richText = true;
    bool wrap = true;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    TextEffect shadow;
    TextEffect outline;
};

// One textured quad: position in the rectangle, uv in atlas page `page`.
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uv0{0.0f};
    glm::vec2 uv1{0.0f};
    glm::vec4 color{1.0f};
    int page = 0;
};

// The box of one visible character: its advance wide, its line tall. Spaces have
// boxes; line breaks and markup do not.
struct CharacterQuad {
    std::uint32_t sourceIndex = 0;  // code-point index in the source text, markup counted
    std::uint32_t byteOffset = 0;   // where the character starts in the source text
    int line = 0;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

struct TextLine {
    int firstCharacter = 0;  // into Characters()
    int characterCount = 0;
    float x = 0.0f;  // left edge after alignment
    float top = 0.0f;
    float height = 0.0f;
    float baseline = 0.0f;
    float width = 0.0f;  // trailing spaces excluded
};

class TextLayout {
  public:
    // Lays `text` out. `text` must stay alive and unchanged while Characters() is
    // read back against it.
    void Layout(std::string_view text, FontLibrary& fonts, const TextLayoutSettings& settings);

    // Effect quads first (shadows, then outlines), then the glyphs: draw in order.
    const std::vector<GlyphQuad>& Quads() const { return quads_; }
    int EffectQuadCount() const { return effectQuads_; }
    // Characters of the lines laid out, in reading order.
    const std::vector<CharacterQuad>& Characters() const { return characters_; }
    // The lines laid out (after truncation).
    const std::vector<TextLine>& Lines() const { return lines_; }
    // All visible characters of the text, truncated lines included.
    int VisibleCharCount() const { return rich_.VisibleCharCount(); }
    // Width of the widest line without wrapping; height of every line at the
    // current width, without truncation.
    float PreferredWidth() const { return preferredWidth_; }
    float PreferredHeight() const { return preferredHeight_; }
    // Index into Characters() of the box containing `point`, or -1.
    int CharacterAt(glm::vec2 point) const;

  private:
    struct Item {
        char32_t cp = 0;
        std::uint32_t sourceIndex = 0;
        std::uint32_t byteOffset = 0;
        std::uint32_t run = 0;
        Font* font = nullptr;
        const Glyph* glyph = nullptr;  // null for tab and line break
        int advance = 0;
        int kern = 0;  // towards the previous character, dropped at a line start
        bool newline = false;
        bool space = false;
        bool breakBefore = false;  // a line may start at this character
    };
    struct LineSpan {
        int begin = 0;  // items [begin, end)
        int end = 0;
        float width = 0.0f;
        int ascent = 0;
        int height = 0;
        float top = 0.0f;
    };

    void BuildItems(std::string_view text, FontLibrary& fonts, Font& baseFont);
    void BreakLines(float maxWidth, Font& baseFont);
    void EndLine(int begin, int end, Font& baseFont);
    void Emit(const TextLayoutSettings& settings, int lineCount, float visibleHeight);
    void AddEffects(const TextLayoutSettings& settings);

    RichText rich_;
    std::vector<Item> items_;
    std::vector<LineSpan> spans_;
    std::vector<TextLine> lines_;
    std::vector<CharacterQuad> characters_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<GlyphQuad> quads_;
    int effectQuads_ = 0;
    float preferredWidth_ = 0.0f;
    float preferredHeight_ = 0.0f;
};

}  // namespace engine
