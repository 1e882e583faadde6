// The MD5 digest (RFC 1321's own test suite) and the form encoding.
#include <gtest/gtest.h>

#include <string>

#include "platform/net/HttpForm.h"
#include "platform/net/Md5.h"

using namespace engine;

TEST(Md5Test, Rfc1321TestSuite) {
    struct Case {
        // A std::string, so that the longer rows can be built by repeating a character.
        std::string input;
        const char* digest;
    };
    // MD5 adds a marker byte and an 8-byte length before it fills up to a multiple of 64. So 55 +
    // 9 = 64 fits one block and 56 + 9 = 65 needs two; in the same way 119 + 9 = 128 fits two and
    // 120 needs three.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        // Lengths around the padding boundary: 55 bytes pad within one block, 56 need
        // a second, 64 is a whole block (digests from an independent implementation).
        {std::string(55, 'q'), "c932e1b1a97de537d13e0dddd96da42b"},
        {std::string(56, 'q'), "266ea7b18061f04ebe140d63ce648567"},
        {std::string(63, 'q'), "7b7cb022759a9f373ef24bf92c05204f"},
        {std::string(64, 'q'), "40bfc24c764552cb38083a62855664aa"},
        {std::string(65, 'q'), "4f8d62f3cf50e436dfe277c67b321fbc"},
        {std::string(119, 'q'), "4e20e3261348598d351ffb929cec1624"},
        {std::string(120, 'q'), "c976bc0861b17fcb68af3c74b7e12f7a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Md5::HexDigest(c.input), c.digest) << c.input.size() << " bytes: '" << c.input << "'";
}

// Letters, digits and - . _ ~ stay as they are; other bytes become % and two upper-case hex
// digits. A space is %20, not +, and a character of three UTF-8 bytes gives three escapes.
TEST(HttpFormTest, EncodesEveryByteButTheUnreservedOnes) {
    struct Case {
        const char* name;
        const char* value;
        const char* encoded;
    };
    const Case cases[] = {
        {"plain", "abcXYZ019-._~", "k=abcXYZ019-._~"},
        {"separators", "a&b=c+d", "k=a%26b%3Dc%2Bd"},
        {"space and percent", "a b%", "k=a%20b%25"},
        {"json", "{\"x\":1}", "k=%7B%22x%22%3A1%7D"},
        {"utf-8", "中", "k=%E4%B8%AD"},
        {"empty", "", "k="},
    };
    for (const Case& c : cases) {
        // A new form for each case, because fields add up in the order they were added.
        HttpForm form;
        form.AddField("k", c.value);
        EXPECT_EQ(form.Encode(), c.encoded) << c.name;
    }
    HttpForm several;
    several.AddField("uid", "u1");
    several.AddField("count", 42);
    several.AddField("neg", -7);
    EXPECT_EQ(several.Encode(), "uid=u1&count=42&neg=-7");
    // Find gives null for a name that was not added, so the pointer is checked before it is read.
    // A number is stored as its decimal text.
    ASSERT_NE(several.Find("count"), nullptr);
    EXPECT_EQ(*several.Find("count"), "42");
    EXPECT_EQ(several.Find("missing"), nullptr);
}
