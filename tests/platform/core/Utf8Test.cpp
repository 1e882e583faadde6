// The one UTF-8 decoder: well-formed sequences of every length decode to their
// code point; each kind of malformed input (overlong, surrogate, past U+10FFFF,
// cut short, a stray continuation byte) decodes as U+FFFD and is skipped one
// byte at a time; a text is valid exactly when it decodes without U+FFFD from
// malformed bytes; and encoding then decoding gives the code point back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Utf8.h"

namespace engine {
namespace {

struct Case {
    const char* name;
    std::string bytes;
    std::vector<char32_t> decoded;
    bool valid;
};

const Case kCases[] = {
    {"ascii", "Az", {U'A', U'z'}, true},
    {"two bytes", "\xC3\xA9", {0xE9}, true},
    {"three bytes (糖)", "\xE7\xB3\x96", {0x7CD6}, true},
    {"four bytes", "\xF0\x9F\x8D\xAC", {0x1F36C}, true},
    {"largest", "\xF4\x8F\xBF\xBF", {0x10FFFF}, true},
    {"overlong two", "\xC0\xAF", {0xFFFD, 0xFFFD}, false},
    {"overlong three", "\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}, false},
    {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}, false},
    {"past U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, false},
    {"cut short, then text",
     "\xE7\xB3"
     "a",
     {0xFFFD, 0xFFFD, U'a'},
     false},
    {"stray continuation",
     "a\x80"
     "b",
     {U'a', 0xFFFD, U'b'},
     false},
    {"F5 and above", "\xF5\x80", {0xFFFD, 0xFFFD}, false},
};

TEST(Utf8Test, DecodesWellFormedTextAndSkipsEachMalformedByteAlone) {
    for (const Case& c : kCases) {
        std::vector<char32_t> got;
        for (std::size_t pos = 0; pos < c.bytes.size();)
            got.push_back(DecodeUtf8(c.bytes, pos));
        EXPECT_EQ(got, c.decoded) << c.name;
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.name;
    }
}

TEST(Utf8Test, EncodingThenDecodingGivesTheCodePointBack) {
    for (char32_t cp :
         {char32_t{0}, char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800}, char32_t{0xD7FF},
          char32_t{0xE000}, char32_t{0xFFFF}, char32_t{0x10000}, char32_t{0x10FFFF}}) {
        std::string bytes;
        AppendUtf8(bytes, cp);
        std::size_t pos = 0;
        EXPECT_EQ(DecodeUtf8(bytes, pos), cp);
        EXPECT_EQ(pos, bytes.size());
        EXPECT_TRUE(IsValidUtf8(bytes));
    }
}

}  // namespace
}  // namespace engine
