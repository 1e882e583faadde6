/*
 * Splits marked-up text into runs of one style each. Parse works in three passes over shared
 * member lists: it collects well-formed tags, pairs each closing tag with the innermost open one,
 * then cuts the source at the paired tags while a stack holds the current style. Tags that find no
 * partner stay in the text as ordinary characters. SetPlain skips all this and makes a single run.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>

#include "platform/core/Utf8.h"

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

// The web colour names of the same spelling; the usual set for interface texts.
constexpr std::array<NamedColor, 25> kNamedColors = {{
    {"red", 0xFF0000},       {"green", 0x008000},   {"blue", 0x0000FF},   {"yellow", 0xFFFF00},
    {"white", 0xFFFFFF},     {"black", 0x000000},   {"orange", 0xFFA500}, {"purple", 0x800080},
    {"cyan", 0x00FFFF},      {"aqua", 0x00FFFF},    {"grey", 0x808080},   {"gray", 0x808080},
    {"magenta", 0xFF00FF},   {"fuchsia", 0xFF00FF}, {"brown", 0xA52A2A},  {"lime", 0x00FF00},
    {"maroon", 0x800000},    {"navy", 0x000080},    {"olive", 0x808000},  {"teal", 0x008080},
    {"silver", 0xC0C0C0},    {"pink", 0xFFC0CB},    {"gold", 0xFFD700},   {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only a is lowered, so b has to be in lower case already, as the names in the colour table are.
// The cast keeps bytes above 127 valid for tolower.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i])) return false;
    }
    return true;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote from being taken as both the opening and the closing
    // one.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

std::optional<glm::vec4> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        // An even length also guarantees that hex[i + 1] exists in the loop. With six digits the
        // alpha stays at 1: "#FF8000" gives about (1, 0.502, 0, 1).
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        std::array<float, 4> c = {0.0f, 0.0f, 0.0f, 1.0f};
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]);
            const int lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return glm::vec4(c[0], c[1], c[2], c[3]);
    }
    for (const NamedColor& n : kNamedColors) {
        if (EqualsIgnoreCase(value, n.name)) {
            // Red sits in the top byte of the 24 bits: 0xFFA500 splits into 255, 165 and 0.
            return glm::vec4(static_cast<float>((n.rgb >> 16) & 0xFF) / 255.0f,
                             static_cast<float>((n.rgb >> 8) & 0xFF) / 255.0f,
                             static_cast<float>(n.rgb & 0xFF) / 255.0f, 1.0f);
        }
    }
    return std::nullopt;
}

char32_t RichText::DecodeUtf8(std::string_view s, std::size_t& pos) {
    // The engine:: prefix is needed; without it the member function would call itself.
    return engine::DecodeUtf8(s, pos);
}

// May leave tag partly filled when it returns false, so the result counts only on true. Names are
// matched exactly: "B" or "b " is no tag.
bool RichText::ParseTag(std::string_view body, Tag& tag) {
    tag.closing = !body.empty() && body.front() == '/';
    if (tag.closing) {
        body.remove_prefix(1);
        if (body == "b")
            tag.kind = TagKind::Bold;
        else if (body == "color")
            tag.kind = TagKind::Color;
        else if (body == "size")
            tag.kind = TagKind::Size;
        else
            return false;
        return true;
    }
    if (body == "b") {
        tag.kind = TagKind::Bold;
        return true;
    }
    const std::size_t eq = body.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view name = body.substr(0, eq);
    const std::string_view value = Unquote(body.substr(eq + 1));
    if (name == "color") {
        const auto c = ParseColor(value);
        if (!c) return false;
        tag.kind = TagKind::Color;
        tag.color = *c;
        return true;
    }
    if (name == "size") {
        // Whole pixels, at most four digits: anything else is not a size.
        if (value.empty() || value.size() > 4) return false;
        // Four digits cap the value at 9999, so n cannot overflow. "24" goes through 2 to 24, and
        // leading zeros are allowed: "007" gives 7.
        int n = 0;
        for (char c : value) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        if (n == 0) return false;
        tag.kind = TagKind::Size;
        tag.size = n;
        return true;
    }
    return false;
}

// Advances charIndex by the characters of the run, visible or not, while visibleChars_ takes only
// those that IsVisible accepts.
void RichText::AddRun(std::string_view source, std::uint32_t begin, std::uint32_t end,
                      std::uint32_t& charIndex, const TextStyle& style) {
    // Paired tags with nothing between them, as in "<b></b>", leave no run.
    if (end <= begin) return;
    const std::string_view text = source.substr(begin, end - begin);
    // Stored before the loop, while charIndex still names the run's first character.
    runs_.push_back({text, charIndex, style});
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (IsVisible(DecodeUtf8(text, pos))) ++visibleChars_;
        ++charIndex;
    }
}

void RichText::SetPlain(std::string_view source, const TextStyle& base) {
    runs_.clear();
    visibleChars_ = 0;
    std::uint32_t charIndex = 0;
    AddRun(source, 0, static_cast<std::uint32_t>(source.size()), charIndex, base);
}

void RichText::Parse(std::string_view source, const TextStyle& base) {
    runs_.clear();
    tags_.clear();
    openTags_.clear();
    styles_.clear();
    visibleChars_ = 0;

    // Find every well-formed tag. A '<' that does not start one is a character; the
    // scan resumes right after it, so "<<b>" still finds the "<b>".
    for (std::size_t i = 0; i < source.size();) {
        if (source[i] != '<') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        // Stopping at another '<' or at a line break keeps a stray '<' from swallowing a later
        // tag.
        while (j < source.size() && source[j] != '>' && source[j] != '<' && source[j] != '\n')
            ++j;
        Tag tag;
        if (j < source.size() && source[j] == '>' && ParseTag(source.substr(i + 1, j - i - 1), tag)) {
            tag.begin = static_cast<std::uint32_t>(i);
            tag.end = static_cast<std::uint32_t>(j + 1);
            tags_.push_back(tag);
            i = j + 1;
        } else {
            ++i;
        }
    }

    // Pair them: a closing tag must close the innermost open one.
    for (std::uint32_t k = 0; k < tags_.size(); ++k) {
        Tag& tag = tags_[k];
        if (!tag.closing) {
            // An opener that is never closed stays on the stack and blocks those below it. In
            // "<b><size=20>x</b>" the innermost open tag is the size, so "</b>" finds no match and
            // the whole string stays text.
            openTags_.push_back(k);
        } else if (!openTags_.empty() && tags_[openTags_.back()].kind == tag.kind) {
            tags_[openTags_.back()].matched = true;
            tag.matched = true;
            openTags_.pop_back();
        }
    }

    // Cut runs at the paired tags; everything else is text.
    styles_.push_back(base);
    std::uint32_t pos = 0;
    std::uint32_t charIndex = 0;
    for (const Tag& tag : tags_) {
        if (!tag.matched) continue;
        AddRun(source, pos, tag.begin, charIndex, styles_.back());
        // Character indices count the source, tags included, and for ASCII the byte length equals
        // the character count. In "a<b>bc</b>" the runs are "a" at 0 and a bold "bc" at 4.
        charIndex += tag.end - tag.begin;  // a well-formed tag is all ASCII
        pos = tag.end;
        if (tag.closing) {
            styles_.pop_back();
            continue;
        }
        // Starts from the enclosing style and changes one property, so a colour inside bold text
        // stays bold.
        TextStyle s = styles_.back();
        switch (tag.kind) {
            case TagKind::Color:
                s.color = tag.color;
                break;
            case TagKind::Size:
                s.size = tag.size;
                break;
            case TagKind::Bold:
                s.bold = true;
                break;
        }
        styles_.push_back(s);
    }
    // The text after the last paired tag, or the whole source if no tag was paired.
    AddRun(source, pos, static_cast<std::uint32_t>(source.size()), charIndex, styles_.back());
}

}  // namespace engine
