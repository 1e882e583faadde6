// The shop's rules against the real settings store and record: the weighted
// draw's ends, zero weights and a table with too few prizes; counts between the
// minimum and the maximum; the free box and the endless-box slots with their
// timers at their exact ends on the server clock, across the year's end and
// across a restart of the game; the fast-open price and the day's advert
// allowance; purchases at their limits (exact cost, short, past the int range);
// a second tap crediting nothing; and the shipped tables.
#include <set>

#include "economy/GoodsController.h"
#include "platform/data/PlayerPrefs.h"
#include "tests/economy/EconomyFixture.h"

using namespace economy_test;

namespace {

const char* kThreePrizes =
    R"({"Items":[{"id":0,"rewardID":0,"rewardMinCount":10,"rewardMaxCount":10,"weight":1},
                {"id":1,"rewardID":1,"rewardMinCount":2,"rewardMaxCount":2,"weight":3},
                {"id":2,"rewardID":2,"rewardMinCount":5,"rewardMaxCount":5,"weight":0.5},
                {"id":3,"rewardID":100,"rewardMinCount":1,"rewardMaxCount":1,"weight":0}]})";

std::vector<BoxRewardInfo> Prizes(std::initializer_list<float> weights) {
    std::vector<BoxRewardInfo> list;
    int i = 0;
    for (float w : weights)
        list.push_back(BoxRewardInfo{i, i, 1, 1, w}), ++i;
    return list;
}

std::vector<EndlessBoxStatus> Slots(const ShopController& shop) {
    std::vector<EndlessBoxStatus> s;
    for (const EndlessBox& b : shop.PlayerEndlessBoxList().list)
        s.push_back(b.Status());
    return s;
}

using S = EndlessBoxStatus;

class ShopControllerTest : public EconomyTest {};

TEST_F(ShopControllerTest, TheWeightedDrawTakesTheFirstPrizeAboveRAndSkipsZeroWeights) {
    struct Case {
        std::vector<BoxRewardInfo> list;
        float u;
        int expected;
    } cases[] = {
        {Prizes({1, 1, 1}), 0.0f, 0},
        {Prizes({0, 1, 1}), 0.0f, 1},          // a zero weight is never drawn, even at 0
        {Prizes({1, 1, 1}), 0.5f, 1},
        {Prizes({1, 1, 0}), 1.0f, 1},          // u exactly 1: the last prize with a weight
        {Prizes({1, 0, 0}), 1.0f, 0},
        {Prizes({0, 0, 0}), 0.3f, -1},         // nothing drawable
        {{}, 0.3f, -1},
        {Prizes({1, 3}), 0.2499f, 0},
        {Prizes({1, 3}), 0.25f, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShopController::PickIndex(c.list, c.u), c.expected) << "u " << c.u << ", " << c.list.size();
}

TEST_F(ShopControllerTest, ABoxGivesDistinctPrizesAndStopsWhenNothingIsLeftToDraw) {
    shop->LoadTableText(ShopController::kEndlessBoxTable, kThreePrizes);
    // Exactly three prizes with a weight: every box gives those three, each once,
    // at their fixed counts.
    for (int i = 0; i < 50; ++i) {
        std::vector<Reward> r = shop->DrawEndlessBoxRewards();
        ASSERT_EQ(r.size(), 3u);
        std::set<int> ids;
        for (const Reward& x : r)
            ids.insert(x.id);
        EXPECT_EQ(ids, (std::set<int>{0, 1, 2}));
        for (const Reward& x : r)
            EXPECT_EQ(x.count, x.id == 0 ? 10 : x.id == 1 ? 2 : 5);
    }
    // Fewer drawable prizes than asked, or none: what could be drawn, and an end.
    EXPECT_EQ(shop->GetRandomReward(Prizes({1, 0, 2}), 3).size(), 2u);
    EXPECT_TRUE(shop->GetRandomReward(Prizes({0, 0}), 3).empty());
    EXPECT_TRUE(shop->GetRandomReward({}, 3).empty());
}

TEST_F(ShopControllerTest, CountsAreUniformBetweenMinimumAndMaximumWithBothEnds) {
    std::vector<BoxRewardInfo> one = {BoxRewardInfo{0, 0, 10, 13, 1.0f}};
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        const std::vector<Reward> r = shop->GetRandomReward(one, 1);
        ASSERT_EQ(r.size(), 1u);
        ASSERT_GE(r[0].count, 10);
        ASSERT_LE(r[0].count, 13);
        seen.insert(r[0].count);
    }
    EXPECT_EQ(seen, (std::set<int>{10, 11, 12, 13}));
}

TEST_F(ShopControllerTest, TheFreeBoxNeedsItsAdvertThenWaitsSixHoursToTheSecond) {
    shop->LoadTableText(ShopController::kFreeBoxTable, kThreePrizes);
    // A fresh install: available at once, but the advert comes first.
    EXPECT_LE(shop->FreeBoxRemainTime(), 0);
    EXPECT_FALSE(shop->PlayerFreeBox().hasSeenAdv);
    EXPECT_TRUE(gm->GetFreeBoxRewards().empty());
    shop->SetFreeBoxAdv(true);
    const std::vector<Reward> got = gm->GetFreeBoxRewards();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(gm->TotalGold(), 10);
    EXPECT_EQ(gm->TotalDiamond(), 2);
    EXPECT_EQ(gm->TotalBrick(), 5);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, BoxType::FreeBox);
    // A second tap: nothing more.
    EXPECT_TRUE(gm->GetFreeBoxRewards().empty());
    EXPECT_EQ(gm->TotalGold(), 10);
    EXPECT_EQ(shop->FreeBoxRemainTime(), ShopController::freeBoxIntervalTime);
    Advance(ShopController::freeBoxIntervalTime - 1);
    EXPECT_EQ(shop->FreeBoxRemainTime(), 1);
    Advance(1);
    EXPECT_EQ(shop->FreeBoxRemainTime(), 0);
    shop->SetFreeBoxAdv(true);
    EXPECT_EQ(gm->GetFreeBoxRewards().size(), 3u);
}

TEST_F(ShopControllerTest, AFreeBoxWithNothingToDrawKeepsItsStampAndItsAdvert) {
    shop->LoadTableText(ShopController::kFreeBoxTable, R"({"Items":[]})");
    shop->SetFreeBoxAdv(true);
    EXPECT_TRUE(gm->GetFreeBoxRewards().empty());
    EXPECT_TRUE(shop->PlayerFreeBox().hasSeenAdv);
    EXPECT_TRUE(shop->PlayerFreeBox().getRewardTime.empty());
    EXPECT_TRUE(shown.empty());
}

TEST_F(ShopControllerTest, EndlessSlotsMoveThroughTheirStates) {
    shop->LoadTableText(ShopController::kEndlessBoxTable, kThreePrizes);
    EXPECT_EQ(Slots(*shop), (std::vector<S>{S::Unavailable, S::Unavailable, S::Unavailable, S::Unavailable}));
    ASSERT_TRUE(gm->AddEndlessBox());
    ASSERT_TRUE(gm->AddEndlessBox());
    EXPECT_EQ(Slots(*shop), (std::vector<S>{S::CanOpen, S::CanOpen, S::Unavailable, S::Unavailable}));
    // Starting one puts the other waiting; a box won meanwhile waits too.
    EXPECT_FALSE(gm->OpenEndlessBox(2));  // an empty slot does not open
    ASSERT_TRUE(gm->OpenEndlessBox(1));
    EXPECT_FALSE(gm->OpenEndlessBox(0));  // a waiting slot does not open
    ASSERT_TRUE(gm->AddEndlessBox());
    EXPECT_EQ(Slots(*shop), (std::vector<S>{S::Normal, S::Opening, S::Normal, S::Unavailable}));
    ASSERT_TRUE(gm->AddEndlessBox());
    EXPECT_FALSE(gm->AddEndlessBox());  // all four taken: the fifth is lost
    // The timer at its exact end.
    Advance(ShopController::endlessBoxOpenTime - 1);
    EXPECT_EQ(shop->EndlessBoxRemainTime(), 1);
    EXPECT_FALSE(gm->OnEndlessBoxCoroutineOver());
    EXPECT_TRUE(gm->GetEndlessBoxRewards().empty());  // not ready: nothing
    Advance(1);
    EXPECT_TRUE(gm->OnEndlessBoxCoroutineOver());
    EXPECT_EQ(Slots(*shop), (std::vector<S>{S::Normal, S::CanReceive, S::Normal, S::Normal}));
    EXPECT_EQ(gm->GetEndlessBoxRewards().size(), 3u);
    EXPECT_EQ(Slots(*shop), (std::vector<S>{S::CanOpen, S::Unavailable, S::CanOpen, S::CanOpen}));
    EXPECT_EQ(missions->TodayEndlessBoxCount(), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, BoxType::EndlessBox);
    // A second tap on the collected box.
    EXPECT_TRUE(gm->GetEndlessBoxRewards().empty());
    EXPECT_EQ(gm->TotalGold(), 10);
    EXPECT_EQ(missions->TodayEndlessBoxCount(), 1);
}

TEST_F(ShopControllerTest, TheFastOpenPriceFallsWithTheTimeLeft) {
    const std::pair<long long, int> cases[] = {{10800, 36}, {10500, 35}, {10501, 36}, {300, 1},
                                               {301, 2},    {1, 1},      {0, 0},       {-5, 0}};
    for (auto [remaining, price] : cases)
        EXPECT_EQ(ShopController::FastOpenPrice(remaining), price) << remaining;
}

TEST_F(ShopControllerTest, FastOpeningWithDiamondsChargesTheCurrentPriceAndCollects) {
    shop->LoadTableText(ShopController::kEndlessBoxTable, kThreePrizes);
    ASSERT_TRUE(gm->AddEndlessBox());
    ASSERT_TRUE(gm->OpenEndlessBox(0));
    Advance(2 * 3600 + 55 * 60);  // 2 h 55 min: 300 s left, 1 diamond
    EXPECT_FALSE(gm->FastOpenBoxWithDiamond(1));
    EXPECT_EQ(tips, (std::vector<std::string>{"Text_00034"}));
    SetDiamonds(1);
    // The prompt's price is not trusted: a frame that passes 0 still pays 1.
    EXPECT_TRUE(gm->FastOpenBoxWithDiamond(0));
    EXPECT_EQ(gm->TotalDiamond(), 2);  // 1 - 1 + the prize of 2
    EXPECT_EQ(gm->TotalGold(), 10);
    EXPECT_EQ(Slots(*shop)[0], S::Unavailable);
    EXPECT_FALSE(gm->FastOpenBoxWithDiamond(36));  // nothing opening any more
}

TEST_F(ShopControllerTest, TheAdvertFastOpenAllowanceIsFourAServerDay) {
    SetClock(At(2026, 12, 31, 23, 0, 0));
    for (int i = 0; i < 4; ++i)
        gm->SetFastEndlessBoxCount(1);
    EXPECT_EQ(gm->FastEndlessBoxCount(), 4);
    gm->FastOpenBoxWithAdv();
    EXPECT_EQ(tips, (std::vector<std::string>{"Text_00138"}));
    // Past midnight on the server clock (a new year too) the count starts again.
    Advance(3600);
    EXPECT_EQ(gm->FastEndlessBoxCount(), 0);
    gm->SetFastEndlessBoxCount(1);
    EXPECT_EQ(gm->FastEndlessBoxCount(), 1);
}

TEST_F(ShopControllerTest, BuyingGoldAtTheLimits) {
    const Gold* pack = shop->GetGoldInfo(0);
    ASSERT_NE(pack, nullptr);
    int bought = 0;
    gm->onShopItemBuySucceeded.Add([&] { ++bought; });
    SetDiamonds(pack->cost - 1);
    EXPECT_FALSE(gm->BuyGold(0));
    EXPECT_EQ(tips, (std::vector<std::string>{"Text_00034"}));
    EXPECT_EQ(gm->TotalGold(), 0);
    // Exactly the cost leaves 0 diamonds.
    SetDiamonds(pack->cost);
    EXPECT_TRUE(gm->BuyGold(0));
    EXPECT_EQ(gm->TotalDiamond(), 0);
    EXPECT_EQ(gm->TotalGold(), pack->rewardCount);
    EXPECT_EQ(bought, 1);
    // Gold that would pass the int range: refused before anything is charged.
    SetDiamonds(pack->cost);
    SetGold(INT32_MAX - pack->rewardCount + 1);
    EXPECT_FALSE(gm->BuyGold(0));
    EXPECT_EQ(gm->TotalDiamond(), pack->cost);
    EXPECT_EQ(gm->TotalGold(), INT32_MAX - pack->rewardCount + 1);
    EXPECT_EQ(bought, 1);
    // The saved record holds the purchase: the diamonds and the gold together.
    UserInfo saved;
    ASSERT_TRUE(engine::FromJson(engine::PlayerPrefs::GetString("data_u1"), saved));
    EXPECT_EQ(saved.totalGold, pack->rewardCount);
    EXPECT_EQ(saved.totalDiamond, 0);
}

TEST_F(ShopControllerTest, BuyingAPropSpendsGoldThatCountsForTheDaysMissions) {
    const Prop* pack = shop->GetPropInfo(3);
    ASSERT_NE(pack, nullptr);
    SetGold(pack->cost - 1);
    EXPECT_FALSE(gm->BuyProp(3));
    EXPECT_EQ(tips, (std::vector<std::string>{"Text_00033"}));
    SetGold(pack->cost + 5);
    EXPECT_TRUE(gm->BuyProp(3));
    EXPECT_EQ(gm->TotalGold(), 5);
    EXPECT_EQ(UserController::Instance().GetTotalPropCount(pack->rewardID - 8), pack->rewardCount);
    EXPECT_EQ(missions->TodayCostGold(), pack->cost);
    // The prop page lists packs 0, 3, 2, 1.
    std::vector<int> order;
    for (const std::any& a : shop->GetShopData(2))
        order.push_back(std::any_cast<Prop>(a).id);
    EXPECT_EQ(order, (std::vector<int>{0, 3, 2, 1}));
}

TEST_F(ShopControllerTest, TheBrickBoxCostsOneHundredFiftyDiamonds) {
    SetDiamonds(149);
    EXPECT_FALSE(gm->BuyBrickBox(true).has_value());
    EXPECT_EQ(tips, (std::vector<std::string>{"Text_00034"}));
    SetDiamonds(150);
    const std::optional<Reward> r = gm->BuyBrickBox(true);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->id, 2);
    EXPECT_EQ(gm->TotalBrick(), 120);
    EXPECT_EQ(gm->TotalDiamond(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, BoxType::BrickBox);
    // Bricks that would pass the int range: refused, nothing charged.
    SetDiamonds(150);
    Record().totalBrick = INT32_MAX - 100;
    EXPECT_FALSE(gm->BuyBrickBox(false).has_value());
    EXPECT_EQ(gm->TotalDiamond(), 150);
}

TEST_F(ShopControllerTest, TheRedPointMarksAnAvailableFreeBoxOrAReadySlot) {
    EXPECT_TRUE(shop->ShopRedPoint(true));  // never collected: whether an advert is ready
    EXPECT_FALSE(shop->ShopRedPoint(false));
    shop->SetFreeBoxRewardTime(TimeController::Instance().GetTimeList(false));
    EXPECT_FALSE(shop->ShopRedPoint(true));
    ASSERT_TRUE(shop->AddEndlessBox());
    ASSERT_TRUE(shop->OpenEndlessBox(0, TimeController::Instance().GetTime(false)));
    ASSERT_TRUE(shop->OnEndlessBoxCoroutineOver());
    EXPECT_TRUE(shop->ShopRedPoint(false));
}

TEST_F(ShopControllerTest, TheShippedTablesNameEveryRewardAndFillEveryBox) {
    GoodsController& goods = GoodsController::Instance();
    for (int id : {0, 1, 2, 3, 7, 8, 11, 100, 111}) {
        const Goods* g = goods.GetGoods(id);
        ASSERT_NE(g, nullptr) << id;
        EXPECT_NE(gm->GetLanguage(g->name), g->name) << id;  // the text table has the name
    }
    EXPECT_EQ(goods.GetGoods(12), nullptr);
    EXPECT_GE(shop->GoldPacks().size(), 1u);
    EXPECT_EQ(shop->PropPacks().size(), 4u);
    for (const auto* table : {&shop->FreeBoxPrizes(), &shop->EndlessBoxPrizes()}) {
        int drawable = 0;
        for (const BoxRewardInfo& p : *table) {
            drawable += p.weight > 0.0f;
            EXPECT_NE(goods.GetGoods(p.rewardID), nullptr) << p.rewardID;
            EXPECT_LE(p.rewardMinCount, p.rewardMaxCount);
            EXPECT_GE(p.rewardMinCount, 1);
        }
        EXPECT_GE(drawable, 3);
    }
    for (const Gold& g : shop->GoldPacks())
        EXPECT_GT(g.rewardCount, 0);
}

// A box opening when the game is closed keeps opening on the server clock: the
// slots come back from the store after a restart, across the year's end.
TEST(EndlessBoxRestart, ABoxOpeningAcrossARestartIsReadyAtItsTimeOnTheServerClock) {
    engine::test::TempFolder folder;
    auto start = [&](DateTime clock) {
        engine::Application::SetDataPath(folder.Path().string());
        auto* gm = engine::Node::Create("GameManager")->AddComponent<GameManager>();
        gm->UserID = "u1";
        UserController::Instance().SetNetDataSink([](const std::string&) {});
        EXPECT_TRUE(UserController::Instance().InitUserData(engine::PlayerPrefs::GetString("data_u1")));
        TimeController::Instance().InitTime(clock);
        ShopController::Instance().showReward = [](const std::vector<Reward>&, BoxType) {};
        return gm;
    };
    {
        engine::Engine engine;
        GameManager* gm = start(At(2026, 12, 31, 23, 0, 0));
        ASSERT_TRUE(gm->AddEndlessBox());
        ASSERT_TRUE(gm->OpenEndlessBox(0));
        ASSERT_TRUE(gm->AddEndlessBox());
    }
    {
        engine::Engine engine;
        GameManager* gm = start(At(2027, 1, 1, 1, 59, 59));
        EXPECT_EQ(ShopController::Instance().EndlessBoxRemainTime(), 1);
        EXPECT_FALSE(gm->OnEndlessBoxCoroutineOver());
    }
    {
        engine::Engine engine;
        GameManager* gm = start(At(2027, 1, 1, 2, 0, 0));
        EXPECT_EQ(ShopController::Instance().EndlessBoxRemainTime(), 0);
        EXPECT_TRUE(gm->OnEndlessBoxCoroutineOver());
        EXPECT_EQ(gm->GetEndlessBoxRewards().size(), 3u);
        EXPECT_EQ(Slots(ShopController::Instance()),
                  (std::vector<S>{S::Unavailable, S::CanOpen, S::Unavailable, S::Unavailable}));
    }
}

}  // namespace
