// Pets and the pet lottery: the shipped tables, the weighted draw at both ends
// and with zero weights, no charge for a draw that finds no prize, the free draw
// once a server day (also across midnight), unlocking and levelling with the
// pet's clips, and the red point of a locked pet.
#include <gtest/gtest.h>

#include "core/WeightedDraw.h"
#include "growth/PetController.h"
#include "tests/growth/GrowthFixture.h"

namespace {

class PetAndLotteryTest : public GrowthTest {
  protected:
    PetController& pets() { return PetController::Instance(); }
};

TEST_F(PetAndLotteryTest, TheShippedTablesHaveTwelvePetsWithModelsSkillRowsAndPrizes) {
    EXPECT_EQ(pets().PetCount(), 12);
    EXPECT_EQ(pets().GetAllPetModels().size(), 12u);
    for (int id = 0; id < 12; ++id) {
        PetInfo* p = pets().GetPetInfo(id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->id, id);
        EXPECT_EQ(p->petID, 100 + id);
        ASSERT_FALSE(p->skillInfoList.empty());
        for (const PetSkillInfo& s : p->skillInfoList)
            EXPECT_FALSE(pets().GetPetSkillInfo(s.maxLevel).empty()) << id;  // a row up to the cap
    }
    EXPECT_GT(pets().TotalFreeWeight(), 0.0f);
    EXPECT_GT(pets().TotalPayWeight(), 0.0f);
}

TEST_F(PetAndLotteryTest, WeightedDrawAtBothEndsAndWithZeroWeights) {
    struct Prize {
        int id;
        float w;
    };
    const std::vector<Prize> prizes{{1, 1}, {2, 3}, {3, 0}};
    auto weight = [](const Prize& p) { return p.w; };
    struct Case {
        float u;
        int expected;
    };
    for (const Case& c : {Case{0.0f, 1}, Case{0.2499f, 1}, Case{0.25f, 2}, Case{0.999f, 2}, Case{1.0f, 2}}) {
        const Prize* p = WeightedDraw::Pick(prizes, weight, c.u);
        ASSERT_NE(p, nullptr) << c.u;
        EXPECT_EQ(p->id, c.expected) << c.u;
    }
    EXPECT_EQ(WeightedDraw::Pick(std::vector<Prize>{}, weight, 0.5f), nullptr);
    EXPECT_EQ(WeightedDraw::Pick(std::vector<Prize>{{1, 0}, {2, 0}}, weight, 1.0f), nullptr);
    // A zero-weight prize at the end is never the fallback of u = 1.
    const std::vector<Prize> tail{{1, 2}, {2, 0}};
    EXPECT_EQ(WeightedDraw::Pick(tail, weight, 1.0f)->id, 1);
}

TEST_F(PetAndLotteryTest, APaidDrawWithoutAPrizeTakesNoDiamonds) {
    gm->SetTotalDiamond(100);
    pets().LoadFromText("id\n", "level\n", "id,rewardID,free,pay,fw,pw\r\n0,0,10,20,1,0\r\n");
    EXPECT_FALSE(gm->GetPetPayLotteryReward(60).has_value());
    EXPECT_EQ(gm->TotalDiamond(), 100);
    // With a prize the price goes once and the prize is credited.
    pets().LoadFromText("id\n", "level\n", "id,rewardID,free,pay,fw,pw\r\n0,0,10,20,0,1\r\n");
    const int gold = gm->TotalGold();
    auto reward = gm->GetPetPayLotteryReward(60);
    ASSERT_TRUE(reward.has_value());
    EXPECT_EQ(reward->count, 20);
    EXPECT_EQ(gm->TotalDiamond(), 40);
    EXPECT_EQ(gm->TotalGold(), gold + 20);
    EXPECT_FALSE(gm->GetPetPayLotteryReward(60).has_value());  // 40 < 60: refused, nothing taken
    EXPECT_EQ(gm->TotalDiamond(), 40);
}

TEST_F(PetAndLotteryTest, OneFreeDrawAServerDayResetAtMidnight) {
    // Pet clips are the prize: they land on the pet's counter by the reward id.
    pets().LoadFromText("id\n", "level\n", "id,rewardID,free,pay,fw,pw\r\n0,103,7,1,1,1\r\n");
    auto first = gm->GetPetFreeLotteryReward();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->id, 103);
    EXPECT_EQ(gm->GetTotalPetCount(3), 7);
    EXPECT_TRUE(gm->IsFreeLotteryRewardReceived());
    EXPECT_FALSE(gm->GetPetFreeLotteryReward().has_value());
    EXPECT_EQ(gm->GetTotalPetCount(3), 7);
    // 23:59 -> 00:01 the next server day.
    TimeController::Instance().InitTime(GrowthAt(2026, 3, 6, 0, 1, 0));
    EXPECT_FALSE(gm->IsFreeLotteryRewardReceived());
    EXPECT_TRUE(gm->GetPetFreeLotteryReward().has_value());
    EXPECT_EQ(gm->GetTotalPetCount(3), 14);
}

TEST_F(PetAndLotteryTest, UnlockAndLevelWithThePetsClipsUpToItsCap) {
    PetInfo* pet = pets().GetPetInfo(2);
    EXPECT_FALSE(gm->CheckPetRedPoint());
    users().SetTotalPetClip(2, pet->price);
    EXPECT_TRUE(gm->CheckPetRedPoint());  // a locked pet that can be unlocked
    EXPECT_FALSE(gm->isPetUnlock(2));
    gm->SetPetUnlock(2, pet->price);
    EXPECT_TRUE(gm->isPetUnlock(2));
    EXPECT_TRUE(pet->unlock);
    EXPECT_EQ(gm->GetTotalPetCount(2), 0);

    PetSkillInfo& skill = pet->skillInfoList.front();
    users().SetTotalPetClip(2, 100000);
    const int price0 = gm->GetPetSkillPrice(0);
    gm->LevelUpPetSkill(2, skill.id);
    EXPECT_EQ(skill.curLevel, 1);
    EXPECT_EQ(gm->GetTotalPetCount(2), 100000 - price0);
    while (skill.curLevel < skill.maxLevel)
        gm->LevelUpPetSkill(2, skill.id);
    // The record holds the level: applying it again to a fresh table keeps it.
    pets().LoadFromText("id,petID,name,summary,price,s,c,m\r\n0,100,a,b,5,0,0,5\r\n1,101,a,b,5,0,0,5\r\n"
                        "2,102,a,b,5," + std::to_string(static_cast<int>(skill.id)) + ",0,5\r\n",
                        "level,a,b,c,d,e,p\r\n0,0,0,0,0,0,1\r\n", "");
    pets().InitPetData(&users().GetAllCurPetInfo());
    EXPECT_EQ(pets().GetPetInfo(2)->skillInfoList.front().curLevel, 5);
}

}  // namespace
