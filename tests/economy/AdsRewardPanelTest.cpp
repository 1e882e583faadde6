// The advert reward panel's figures: a prize's count range and its chance in
// whole percent of the table's weight.
#include <gtest/gtest.h>

#include "economy/AdsRewardPanel.h"

namespace {

TEST(AdsRewardPanelTest, CountsAndChancesReadAsThePlayerSeesThem) {
    EXPECT_EQ(AdsRewardPanel::CountText(200, 500), "200-500");
    EXPECT_EQ(AdsRewardPanel::CountText(1, 1), "1");
    EXPECT_EQ(AdsRewardPanel::CountText(20, 10), "10-20") << "a range written backwards";
    struct Case {
        float weight, total;
        const char* text;
    };
    const Case cases[] = {
        {40, 100, "40%"}, {2, 100, "2%"}, {1, 3, "33%"}, {2, 3, "67%"}, {0.4f, 100, "<1%"},
        {0, 100, "0%"},   {5, 0, "0%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdsRewardPanel::ChanceText(c.weight, c.total), c.text) << c.weight << " of " << c.total;
}

}  // namespace
