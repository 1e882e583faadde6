// NameHash is CRC-32 (IEEE) read as a signed 32-bit integer. Account ids are
// derived from it, so it is pinned against published CRC-32 check values.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "platform/core/NameHash.h"

using engine::NameHash;

TEST(NameHashTest, MatchesKnownCrc32Values) {
    struct Case {
        std::string_view text;
        uint32_t crc;
    };
    const Case cases[] = {
        {"123456789", 0xCBF43926u},  // the standard check value
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"abc", 0x352441C2u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {"\xE4\xB8\xAD\xE6\x96\x87", 0x5A09ED37u},  // "中文" as UTF-8 bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameHash(c.text), static_cast<int32_t>(c.crc)) << c.text;
}

TEST(NameHashTest, IsSignedAndCoversEveryByte) {
    // The check value has its top bit set, so the hash is negative.
    EXPECT_EQ(NameHash("123456789"), -873187034);
    // An embedded zero byte is part of the name.
    EXPECT_NE(NameHash(std::string_view("a\0b", 3)), NameHash("a"));
}
