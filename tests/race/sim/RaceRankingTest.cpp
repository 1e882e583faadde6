/*
 * Checks finishing order, gold per place and the clock text against fixed values.
 */
#include <gtest/gtest.h>

#include "race/sim/RaceRanking.h"

TEST(RaceRankingTest, EqualTimesKeepThePlayerAheadAndPlacesPayGold) {
    // The result lists racer indices, best first: 200 puts racer 2 ahead, then 0 before 1 on their
    // tie.
    EXPECT_EQ(RaceRanking::Rank({300, 300, 200}), (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(RaceRanking::PlaceOf({300, 300, 300}, 0), 1);
    EXPECT_EQ(RaceRanking::PlaceOf({500, 300, 400}, 0), 3);
    EXPECT_EQ(RaceRanking::GoldForPlace(1), 400);
    EXPECT_EQ(RaceRanking::GoldForPlace(2), 200);
    EXPECT_EQ(RaceRanking::GoldForPlace(3), 100);
    EXPECT_EQ(RaceRanking::GoldForPlace(4), 0);
    EXPECT_EQ(RaceRanking::GoldForPlace(0), 0);
}

TEST(RaceRankingTest, TheClockCountsWholeMilliseconds) {
    // A frame is 10 ms, so 6543 is 65,430 ms. A full hour and a negative count both read as zero.
    struct Case {
        int32_t frames;
        const char* text;
    } cases[] = {{0, "00:00.000"}, {2345, "00:23.450"}, {6543, "01:05.430"}, {1, "00:00.010"},
                 {360000, "00:00.000"}, {-5, "00:00.000"}};
    for (const Case& c : cases) {
        char out[16];
        RaceRanking::FormatTime(c.frames, out);
        EXPECT_STREQ(out, c.text) << c.frames;
    }
}
