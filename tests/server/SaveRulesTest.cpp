/*
 * Pins down the rules around a save without running a server: which counter wins, how a user id is
 * signed and what a generated id looks like. The three parts are tested apart and share no state.
 * Inputs are fixed except in the last test, which draws from the generator's default source.
 */
#include <gtest/gtest.h>

#include <set>

#include "server/SavePolicy.h"
#include "server/SaveSignature.h"
#include "server/UserIdGenerator.h"

namespace runner::server {
namespace {

TEST(SavePolicy, OrdersSavesByCounter) {
    struct Case {
        std::optional<std::uint32_t> stored;
        std::uint32_t incoming;
        SaveOutcome expected;
    };
    // A save may be up to 1,000,000 ahead of the stored counter, and no stored record counts as 0.
    // Near the top the limit must not be computed in 32 bits: 4,294,967,290 + 1,000,000 would wrap
    // to 999,994, and 4,294,967,295 would look too far ahead.
    for (const Case& c : {
             Case{std::nullopt, 1, SaveOutcome::Applied},
             Case{std::nullopt, 0, SaveOutcome::Applied},  // an old version's record
             Case{std::nullopt, 1'000'000, SaveOutcome::Applied},
             Case{std::nullopt, 1'000'001, SaveOutcome::TooFarAhead},
             Case{5, 6, SaveOutcome::Applied},
             Case{5, 5, SaveOutcome::Applied},  // same counter, newer content after a first login
             Case{5, 4, SaveOutcome::Stale},
             Case{5, 0, SaveOutcome::Stale},
             Case{5, 1'000'005, SaveOutcome::Applied},
             Case{5, 1'000'006, SaveOutcome::TooFarAhead},
             Case{4'294'967'290u, 4'294'967'295u, SaveOutcome::Applied},  // no wrap-around at the top
             Case{4'294'967'295u, 0, SaveOutcome::Stale},
         }) {
        EXPECT_EQ(SavePolicy::Decide(c.stored, c.incoming), c.expected)
            << "stored " << (c.stored ? std::to_string(*c.stored) : "none") << ", incoming " << c.incoming;
    }
}

TEST(SaveSignature, IsTheMd5OfSaltThenUidInLowercaseHex) {
    // RFC 1321 test vectors, split between salt and user id.
    EXPECT_EQ(SaveSignature::Expected("", "abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(SaveSignature::Expected("message ", "digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_NE(SaveSignature::Expected("digest", "message "), SaveSignature::Expected("message ", "digest"));

    const std::string good = SaveSignature::Expected("ZentraRunner", "player1");
    EXPECT_TRUE(SaveSignature::Matches("ZentraRunner", "player1", good));
    std::string upper = good;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The comparison is exact, so a change of case, length or content is enough to fail. The
    // uppercase copy differs only if the digest contains a letter.
    for (const std::string& bad :
         {upper, good.substr(0, 31), good + "0", std::string(), std::string(32, '0')}) {
        EXPECT_FALSE(SaveSignature::Matches("ZentraRunner", "player1", bad)) << bad;
    }
    EXPECT_FALSE(SaveSignature::Matches("OtherSalt123", "player1", good));
    EXPECT_FALSE(SaveSignature::Matches("ZentraRunner", "player2", good));
}

TEST(UserIdGenerator, SpellsSixtyBitsInTheUnambiguousAlphabet) {
    // Bits are read five at a time from the lowest: 0 -> '0', 31 -> 'z'.
    const std::uint64_t letters[12] = {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 31};
    // Value i goes into bits 5*i to 5*i+4, so the first one sits lowest and comes out first. The
    // alphabet skips i, l, o and u, which makes 18 a 'j' and 31 a 'z'.
    std::uint64_t bits = 0;
    for (int i = 0; i < 12; ++i)
        bits |= letters[i] << (5 * i);
    const UserIdGenerator fixed([bits] { return bits | (0xFull << 60); });  // the top 4 bits are unused
    EXPECT_EQ(fixed.Next(), "0369cfjnrvyz");
    EXPECT_TRUE(UserIdGenerator::IsWellFormed("0369cfjnrvyz"));
    // One letter short, one too many, then three of the right length that end in a character
    // outside the alphabet.
    for (const char* bad : {"0369cfjmqtw", "0369cfjmqtwzz", "0369cfjmqtwi", "0369cfjmqtwO", "0369cfjmqtw-"}) {
        EXPECT_FALSE(UserIdGenerator::IsWellFormed(bad)) << bad;
    }
}

TEST(UserIdGenerator, DrawsEveryLetterFromTheSystemSource) {
    const UserIdGenerator generator;
    std::set<std::string> ids;
    std::set<char> letters;
    for (int i = 0; i < 2000; ++i) {
        const std::string id = generator.Next();
        ASSERT_TRUE(UserIdGenerator::IsWellFormed(id)) << id;
        ids.insert(id);
        letters.insert(id.begin(), id.end());
    }
    // With 60 bits an id, 2000 draws practically never collide, and their 24,000 letters
    // practically never miss one of the alphabet.
    EXPECT_EQ(ids.size(), 2000u);
    EXPECT_EQ(letters.size(), UserIdGenerator::kAlphabet.size());
    for (const char banned : {'i', 'l', 'o', 'u'})
        EXPECT_EQ(letters.count(banned), 0u);
}

}  // namespace
}  // namespace runner::server
