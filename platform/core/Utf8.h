#pragma once
// UTF-8, the one implementation of the tree: the well-formed sequence at a
// position (RFC 3629: no overlong forms, no UTF-16 surrogates, nothing above
// U+10FFFF, nothing cut short), decoding one code point, checking a whole text,
// and encoding one code point. The JSON reader, the text layout, text input and
// the game server's input checks all use these, so that they agree on what is
// text.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Length (1 to 4) of the well-formed sequence at p, which has `available` bytes;
// 0 when there is none there.
inline std::size_t Utf8SequenceLength(const unsigned char* p, std::size_t available) {
    if (available == 0) return 0;
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;   // below: overlong
        if (c == 0xED) high = 0x9F;  // above: UTF-16 surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;   // below: overlong
        if (c == 0xF4) high = 0x8F;  // above: beyond U+10FFFF
    } else {
        return 0;  // a continuation byte, C0/C1 (always overlong) or F5..FF
    }
    if (available < length) return 0;
    if (p[1] < low || p[1] > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    }
    return length;
}

// Decodes the code point at `pos` and moves `pos` past it. A byte that starts no
// well-formed sequence decodes as U+FFFD and is skipped alone, so that the text
// after it still decodes.
inline char32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + pos;
    const std::size_t length = Utf8SequenceLength(p, s.size() - pos);
    if (length == 0) {
        ++pos;
        return 0xFFFD;
    }
    pos += length;
    if (length == 1) return p[0];
    char32_t cp = p[0] & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < length; ++i)
        cp = (cp << 6) | (p[i] & 0x3F);
    return cp;
}

// Whether the whole text is well-formed UTF-8.
inline bool IsValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t length = Utf8SequenceLength(p + i, s.size() - i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// Appends the UTF-8 bytes of `cp` (at most U+10FFFF; callers pass valid code points).
inline void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine
