/*
 * Checks how RichText turns marked-up UTF-8 text into runs of one style, and the two static
 * helpers that read colours and characters. Parse applies tags that are known, well formed and
 * properly paired; other tags stay in the text as ordinary characters. A run remembers where it
 * begins in the source, counted in characters with the tags included. VisibleCharCount covers the
 * text that is left, without line breaks.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

const glm::vec4 kWhite{1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
// Full green, which the colour names call "lime"; "green" is only half as bright.
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// What one run should be. firstChar counts characters and not bytes: in the NamedColorCjk case the
// tag takes 11, the two coloured characters 2 and the closing tag 8, so the last run starts at 21.
// Counted in bytes it would be 25.
struct ExpectedRun {
    std::string text;
    std::uint32_t firstChar;
    glm::vec4 color;
    int size;
    bool bold;
};

struct ParseCase {
    const char* name;
    std::string source;
    std::vector<ExpectedRun> runs;
    int visible;
};

class RichTextParse : public testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, Runs) {
    const ParseCase& c = GetParam();
    RichText rich;
    rich.Parse(c.source, TextStyle{kWhite, 20, false});
    // Must stop the test on a mismatch, because the loop indexes the parsed runs by the expected
    // count.
    ASSERT_EQ(rich.Runs().size(), c.runs.size());
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
        const TextRun& got = rich.Runs()[i];
        const ExpectedRun& want = c.runs[i];
        // Adds the run's index to the failures inside the loop.
        SCOPED_TRACE("run " + std::to_string(i));
        EXPECT_EQ(std::string(got.text), want.text);
        EXPECT_EQ(got.firstChar, want.firstChar);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(got.style.color[k], want.color[k], 1e-3f);
        EXPECT_EQ(got.style.size, want.size);
        EXPECT_EQ(got.style.bold, want.bold);
    }
    EXPECT_EQ(rich.VisibleCharCount(), c.visible);
}

// The alpha digits 80 are hexadecimal: 128 of 255, about 0.502.
const glm::vec4 kHalfRed{1.0f, 0.0f, 0.0f, 128.0f / 255.0f};

// The Nested case shows the counting: a is 0, the b tag takes 1 to 3, b is 4, the colour tag takes
// 5 to 19, c is 20, the size tag takes 21 to 29 and d is 30. Three closing tags of 19 characters
// then put e at 50. Refused markup counts as visible text, so the unknown tag case has 8 visible
// characters, while a line break counts for nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParse,
    testing::Values(
        ParseCase{"Plain", "plain", {{"plain", 0, kWhite, 20, false}}, 5},
        ParseCase{"NamedColorCjk",
                  "<color=red>红色</color>字",
                  {{"红色", 11, kRed, 20, false}, {"字", 21, kWhite, 20, false}},
                  3},
        ParseCase{"Nested",
                  "a<b>b<color=#00ff00>c<size=30>d</size></color></b>e",
                  {{"a", 0, kWhite, 20, false},
                   {"b", 4, kWhite, 20, true},
                   {"c", 20, kGreen, 20, true},
                   {"d", 30, kGreen, 30, true},
                   {"e", 50, kWhite, 20, false}},
                  5},
        ParseCase{"HexWithAlpha", "<color=#ff000080>x</color>", {{"x", 17, kHalfRed, 20, false}}, 1},
        ParseCase{"QuotedUpperCaseName", "<color=\"BLUE\">x</color>", {{"x", 14, kBlue, 20, false}}, 1},
        ParseCase{"UnknownTag", "<i>x</i>", {{"<i>x</i>", 0, kWhite, 20, false}}, 8},
        ParseCase{"BadColorName",
                  "<color=reddish>x</color>",
                  {{"<color=reddish>x</color>", 0, kWhite, 20, false}},
                  24},
        ParseCase{
            "ShortHex", "<color=#12345>x</color>", {{"<color=#12345>x</color>", 0, kWhite, 20, false}}, 23},
        ParseCase{"BadSizes",
                  "<size=0>a</size><size=x>b</size>",
                  {{"<size=0>a</size><size=x>b</size>", 0, kWhite, 20, false}},
                  32},
        ParseCase{"Unclosed", "<b>x", {{"<b>x", 0, kWhite, 20, false}}, 4},
        ParseCase{"StrayClose", "x</b>", {{"x</b>", 0, kWhite, 20, false}}, 5},
        // </b> does not close the innermost tag (color), so it and the <b> it meant
        // to close stay text; the color pair still applies.
        ParseCase{"Crossed",
                  "<b><color=red>x</b></color>",
                  {{"<b>", 0, kWhite, 20, false}, {"x</b>", 14, kRed, 20, false}},
                  8},
        ParseCase{
            "LessThanBeforeTag", "<<b>x</b>", {{"<", 0, kWhite, 20, false}, {"x", 4, kWhite, 20, true}}, 2},
        ParseCase{"TagAcrossLineBreak", "<b\n>x", {{"<b\n>x", 0, kWhite, 20, false}}, 4},
        ParseCase{"EmptyPair", "<b></b>x", {{"x", 7, kWhite, 20, false}}, 1},
        ParseCase{"LineBreakNotVisible", "a\nb", {{"a\nb", 0, kWhite, 20, false}}, 2}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(RichText, PlainKeepsMarkupAsText) {
    RichText rich;
    // SetPlain skips the parsing that would make this a bold x, so all 8 characters are visible.
    rich.SetPlain("<b>x</b>", TextStyle{kWhite, 20, false});
    ASSERT_EQ(rich.Runs().size(), 1u);
    EXPECT_EQ(rich.Runs()[0].text, "<b>x</b>");
    EXPECT_FALSE(rich.Runs()[0].style.bold);
    EXPECT_EQ(rich.VisibleCharCount(), 8);
}

TEST(RichText, ReparseDropsPreviousRuns) {
    RichText rich;
    rich.Parse("<b>a</b>b<size=9>c</size>", TextStyle{});
    // The second text is shorter and has fewer runs than the first, so anything left over from
    // before would show in the counts.
    rich.Parse("z", TextStyle{});
    ASSERT_EQ(rich.Runs().size(), 1u);
    EXPECT_EQ(rich.Runs()[0].text, "z");
    EXPECT_EQ(rich.VisibleCharCount(), 1);
}

TEST(RichTextColor, Values) {
    struct Case {
        const char* value;
        bool ok;
        glm::vec4 color;
    };
    // Names and hex digits are accepted in either case, and a hex value needs the # and six
    // digits, or eight with alpha: 40 is 64 of 255. The refused values are an empty one, a lone #,
    // seven digits, letters that are not hex, an unknown name and digits without the #.
    const Case cases[] = {
        {"red", true, kRed},
        {"green", true, {0.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
        {"lime", true, kGreen},
        {"cyan", true, {0.0f, 1.0f, 1.0f, 1.0f}},
        {"aqua", true, {0.0f, 1.0f, 1.0f, 1.0f}},
        {"grey", true, {128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f}},
        {"Gray", true, {128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f}},
        {"orange", true, {1.0f, 165.0f / 255.0f, 0.0f, 1.0f}},
        {"#FF8000", true, {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
        {"#ff800040", true, {1.0f, 128.0f / 255.0f, 0.0f, 64.0f / 255.0f}},
        {"", false, {}},
        {"#", false, {}},
        {"#1234567", false, {}},
        {"#gg0000", false, {}},
        {"redd", false, {}},
        {"ff0000", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto got = RichText::ParseColor(c.value);
        // Also guards the dereference below, which is reached only when a colour is expected and
        // present.
        ASSERT_EQ(got.has_value(), c.ok);
        if (c.ok) {
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR((*got)[k], c.color[k], 1e-3f);
        }
    }
}

TEST(RichTextUtf8, Decode) {
    struct Case {
        // A std::string, so that bytes which are not valid text can be held as they are.
        std::string bytes;
        char32_t cp;
        std::size_t length;
    };
    // Three bytes E4 B8 AD carry the bits 4, 38 and 2D, which join to 0x4E2D. Malformed input
    // gives U+FFFD and moves on by a single byte, so decoding can pick up again at the next one:
    // after a lone E4 the A is still there to be read. That literal is split in two because the A
    // would otherwise be taken as a third hex digit of the escape.
    const Case cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE4\xB8\xAD", 0x4E2D, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\x80", 0xFFFD, 1},              // stray continuation byte
        {"\xC0\x80", 0xFFFD, 1},          // overlong
        {"\xE4\xB8", 0xFFFD, 1},          // cut short
        {"\xED\xA0\x80", 0xFFFD, 1},      // surrogate
        {"\xF4\x90\x80\x80", 0xFFFD, 1},  // past U+10FFFF
        {"\xE4"
         "A",
         0xFFFD, 1},  // lead byte then ASCII
    };
    for (const Case& c : cases) {
        // DecodeUtf8 reads at pos and moves it past what it used, so starting from 0 it ends up
        // equal to the length.
        std::size_t pos = 0;
        // PrintToString escapes bytes that could not be printed as text.
        EXPECT_EQ(RichText::DecodeUtf8(c.bytes, pos), c.cp) << testing::PrintToString(c.bytes);
        EXPECT_EQ(pos, c.length) << testing::PrintToString(c.bytes);
    }
}

}  // namespace
}  // namespace engine
