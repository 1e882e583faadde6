#pragma once
// RichText: the markup of interface texts, parsed into styled runs. Tags are
// <color=NAME|#rrggbb|#rrggbbaa>, <size=N> (pixels), <b>, each closed by its </...>,
// nested. A tag that is unknown, malformed, closes something that is not the
// innermost open tag, or is never closed is no markup: it stays in the text as
// typed. '\n' breaks the line. Runs point into the source text, which must outlive
// them. One parser is kept per text element (TextLayout holds one) so its buffers
// are reused and a re-parse allocates nothing.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// The style a text starts with; tags change it for their span.
struct TextStyle {
    glm::vec4 color{1.0f};
    int size = 14;
    bool bold = false;
};

// A stretch of text in one style. `text` is a contiguous slice of the source with
// no markup in it; `firstChar` is the code-point index of its first character in the
// source, markup counted, so a character can be traced back to where it was typed.
struct TextRun {
    std::string_view text;
    std::uint32_t firstChar = 0;
    TextStyle style;
};

class RichText {
  public:
    // Parses `source` with markup.
    void Parse(std::string_view source, const TextStyle& base);
    // Takes `source` as it is, markup characters and all, in one style.
    void SetPlain(std::string_view source, const TextStyle& base);

    const std::vector<TextRun>& Runs() const { return runs_; }
    // Characters that are drawn (or take space): markup and line breaks excluded.
    int VisibleCharCount() const { return visibleChars_; }

    // A colour value as the color tag takes it: a name (case-insensitive), #rrggbb
    // or #rrggbbaa.
    static std::optional<glm::vec4> ParseColor(std::string_view value);
    // Decodes the code point at `pos` and moves `pos` past it; a malformed byte
    // decodes as U+FFFD and is skipped alone.
    static char32_t DecodeUtf8(std::string_view s, std::size_t& pos);
    // Whether a character is laid out: everything but control characters, except
    // tab. '\n' is not visible; it ends a line.
    static bool IsVisible(char32_t cp) { return cp >= 0x20 ? cp != 0x7F : cp == U'\t'; }

  private:
    enum class TagKind : std::uint8_t { Color, Size, Bold };
    struct Tag {
        std::uint32_t begin = 0;  // byte range of "<...>"
        std::uint32_t end = 0;
        TagKind kind = TagKind::Bold;
        bool closing = false;
        bool matched = false;
        glm::vec4 color{1.0f};
        int size = 0;
    };

    static bool ParseTag(std::string_view body, Tag& tag);
    void AddRun(std::string_view source, std::uint32_t begin, std::uint32_t end, std::uint32_t& charIndex,
                const TextStyle& style);

    std::vector<TextRun> runs_;
    std::vector<Tag> tags_;
    std::vector<std::uint32_t> openTags_;
    std::vector<TextStyle> styles_;
    int visibleChars_ = 0;
};

}  // namespace engine
