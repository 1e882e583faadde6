// The shop's two adverts against the real channel bridge and desktop host: the
// free box's advert and the advert fast-open each pay only for a completed
// advert, and the fast-open counts against the day's four.
#include "online/DesktopHost.h"
#include "online/SDKManagerCopy.h"
#include "tests/economy/EconomyFixture.h"

using namespace economy_test;

namespace {

class ShopAdvertTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        for (auto [k, v] : {std::pair{"delay", "0"}, {"ad-seconds", "0"}})
            ASSERT_EQ(DesktopHost::Set(k, v), "");
        SDKManagerCopy::Instance()->StartBridge(&DesktopHost::Instance());
        shop->LoadTableText(ShopController::kEndlessBoxTable,
                            R"({"Items":[{"id":0,"rewardID":0,"rewardMinCount":7,"rewardMaxCount":7,"weight":1}]})");
    }
    void Frames() {
        for (int i = 0; i < 5; ++i)
            engine.RunFrame(1.0 / 30.0);
    }
};

TEST_F(ShopAdvertTest, TheFreeBoxAdvertMarksTheBoxOnlyWhenCompleted) {
    for (const char* result : {"skip", "fail", "notready"}) {
        ASSERT_EQ(DesktopHost::Set("ad", result), "");
        gm->SeeFreeBoxAdv();
        Frames();
        EXPECT_FALSE(shop->PlayerFreeBox().hasSeenAdv) << result;
    }
    ASSERT_EQ(DesktopHost::Set("ad", "complete"), "");
    gm->SeeFreeBoxAdv();
    Frames();
    EXPECT_TRUE(shop->PlayerFreeBox().hasSeenAdv);
}

TEST_F(ShopAdvertTest, TheAdvertFastOpenCollectsTheBoxAndCountsOnlyWhenCompleted) {
    ASSERT_TRUE(gm->AddEndlessBox());
    ASSERT_TRUE(gm->OpenEndlessBox(0));
    ASSERT_EQ(DesktopHost::Set("ad", "skip"), "");
    gm->FastOpenBoxWithAdv();
    Frames();
    EXPECT_EQ(gm->FastEndlessBoxCount(), 0);
    EXPECT_EQ(shop->PlayerEndlessBoxList().list[0].Status(), EndlessBoxStatus::Opening);
    ASSERT_EQ(DesktopHost::Set("ad", "complete"), "");
    gm->FastOpenBoxWithAdv();
    Frames();
    EXPECT_EQ(gm->FastEndlessBoxCount(), 1);
    EXPECT_EQ(shop->PlayerEndlessBoxList().list[0].Status(), EndlessBoxStatus::Unavailable);
    EXPECT_EQ(gm->TotalGold(), 7);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, BoxType::EndlessBox);
    // With no box opening an advert is not even shown.
    gm->FastOpenBoxWithAdv();
    Frames();
    EXPECT_EQ(gm->FastEndlessBoxCount(), 1);
}

}  // namespace
