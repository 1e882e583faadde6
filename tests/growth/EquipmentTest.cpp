// Equipment against the shipped tables and a real player record: the starter
// outfit, wearing by part type, buying (too little gold, a double tap, a bad
// currency), levelling with skill clips up to the skill and suit caps, applying
// the stored record, and the power-up duration from equipment and pet together,
// including the pet ids that must add nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "core/TimeController.h"
#include "data/UserController.h"
#include "growth/EquipController.h"
#include "growth/PetController.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "tests/growth/GrowthFixture.h"

namespace {

class EquipmentTest : public GrowthTest {};

TEST_F(EquipmentTest, NewRecordWearsTheSixStartersAndTheirDurationsComeFromTheTableLevels) {
    std::vector<int> worn;
    for (EquipInfo* e : gm->GetEquipInfo())
        worn.push_back(e->equipID);
    EXPECT_EQ(worn, (std::vector<int>{100, 200, 300, 400, 500, 600}));
    auto& equips = EquipController::Instance();
    for (int kind = 0; kind < 5; ++kind) {
        const auto id = static_cast<ItemClipID>(kind);
        EquipInfo* carrier = gm->GetEquipInfo(id);
        ASSERT_NE(carrier, nullptr) << kind;
        EXPECT_EQ(carrier->CombinedLevel(), 0);
        gm->SetCurPetID(-1);
        EXPECT_FLOAT_EQ(gm->GetSkillDuration(id), equips.SkillSeconds(0, id)) << kind;
        EXPECT_GT(gm->GetSkillDuration(id), 0.0f) << kind;
    }
}

TEST_F(EquipmentTest, WearingAnOwnedItemReplacesItsPartTypeInMemoryAndInTheRecord) {
    gm->SetTotalGold(100000);
    ASSERT_TRUE(gm->PurchaseEquip(301));  // now worn instead of 300
    int raised = 0;
    gm->onEquipChanged.Add([&] { ++raised; });
    gm->SelectEquip(300);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(gm->GetEquipInfo(300)->isEquip);
    EXPECT_FALSE(gm->GetEquipInfo(301)->isEquip);
    for (const CurEquipInfo& e : users().GetAllCurEquipInfo())
        if (e.equipID / 100 == 3) {
            EXPECT_EQ(e.isEquip, e.equipID == 300) << e.equipID;
        }
    // A locked item is only tried on: selected and announced, nothing worn.
    gm->SelectEquip(305);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(gm->CurEquipID(), 305);
    EXPECT_TRUE(gm->GetEquipInfo(300)->isEquip);
    EXPECT_FALSE(gm->GetEquipInfo(305)->isEquip);
    // The same value again does nothing.
    gm->SelectEquip(305);
    EXPECT_EQ(raised, 2);
}

TEST_F(EquipmentTest, WithoutAListenerSelectingChangesOnlyTheSelection) {
    gm->SetTotalGold(100000);
    ASSERT_TRUE(gm->PurchaseEquip(301));
    gm->SelectEquip(300);
    EXPECT_EQ(gm->CurEquipID(), 300);
    EXPECT_TRUE(gm->GetEquipInfo(301)->isEquip);
    EXPECT_FALSE(gm->GetEquipInfo(300)->isEquip);
}

TEST_F(EquipmentTest, BuyingChargesOnceAndRefusesWhatCannotBePaid) {
    EquipInfo* ocean = gm->GetEquipInfo(201);
    ASSERT_EQ(ocean->priceType, 0);
    gm->SetTotalGold(ocean->price - 1);
    EXPECT_FALSE(gm->PurchaseEquip(201));
    EXPECT_FALSE(ocean->unlock);
    EXPECT_EQ(gm->TotalGold(), ocean->price - 1);

    gm->SetTotalGold(ocean->price + 50);
    int raised = 0;
    gm->onEquipChanged.Add([&] { ++raised; });
    EXPECT_TRUE(gm->PurchaseEquip(201));
    EXPECT_FALSE(gm->PurchaseEquip(201));  // the second tap of a double tap
    EXPECT_EQ(gm->TotalGold(), 50);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(ocean->unlock);
    EXPECT_TRUE(ocean->isEquip);
    EXPECT_FALSE(gm->GetEquipInfo(200)->isEquip);

    // Diamonds for a diamond price; an unknown currency buys nothing.
    EquipInfo* royal = gm->GetEquipInfo(202);
    ASSERT_EQ(royal->priceType, 1);
    gm->SetTotalDiamond(royal->price);
    EXPECT_TRUE(gm->PurchaseEquip(202));
    EXPECT_EQ(gm->TotalDiamond(), 0);
    EquipInfo* hat = gm->GetEquipInfo(105);
    hat->priceType = 2;
    EXPECT_FALSE(gm->PurchaseEquip(105));
    EXPECT_FALSE(hat->unlock);
}

TEST_F(EquipmentTest, FourSuitPartsStopAtTheSkillCapAndTheFifthLiftsItToTheSuitCap) {
    gm->SetTotalGold(1000000);
    for (int id : {101, 201, 301, 401})
        ASSERT_TRUE(gm->PurchaseEquip(id));
    EquipInfo* top = gm->GetEquipInfo(201);
    EXPECT_FALSE(gm->IsEquipAllSuit(1));
    users().SetTotalSkillClip(top->skillID, 100000);
    while (gm->EquipLevelUpRefusal(201).empty())
        gm->LevelUpEquipSkill(201, top->skillID);
    EXPECT_EQ(top->curSkillLevel, top->maxSkillLevel);
    EXPECT_EQ(top->curSuitLevel, 0);
    EXPECT_EQ(gm->EquipLevelUpRefusal(201), "Text_00122");

    ASSERT_TRUE(gm->PurchaseEquip(501));
    EXPECT_TRUE(gm->IsEquipAllSuit(1));
    while (gm->EquipLevelUpRefusal(201).empty())
        gm->LevelUpEquipSkill(201, top->skillID);
    EXPECT_EQ(top->curSuitLevel, top->maxSuitLevel);
    EXPECT_EQ(gm->EquipLevelUpRefusal(201), "Text_00037");

    // Taking a part off keeps the suit levels in the duration but caps levelling again.
    const float full = gm->GetSkillDuration(static_cast<ItemClipID>(top->skillID));
    gm->onEquipChanged.Add([] {});
    gm->SelectEquip(500);
    EXPECT_FALSE(gm->IsEquipAllSuit(1));
    EXPECT_FLOAT_EQ(gm->GetSkillDuration(static_cast<ItemClipID>(top->skillID)), full);
    EXPECT_EQ(gm->EquipLevelUpRefusal(201), "Text_00122");
}

TEST_F(EquipmentTest, LevellingPaysTheRowBeforeTheRaiseAndIsStored) {
    EquipInfo* hat = gm->GetEquipInfo(100);
    const int kind = hat->skillID;
    const int price0 = gm->GetEquipSkillPrice(0);
    const int price1 = gm->GetEquipSkillPrice(1);
    ASSERT_NE(price0, price1);
    users().SetTotalSkillClip(kind, price0 + price1 - 1);
    int grew = 0;
    gm->onGrowUpInfoChanged.Add([&] { ++grew; });
    const float before = gm->GetSkillDuration(static_cast<ItemClipID>(kind));
    ASSERT_EQ(gm->EquipLevelUpRefusal(100), "");
    gm->LevelUpEquipSkill(100, kind);
    EXPECT_EQ(gm->GetTotalSkillCount(kind), price1 - 1);
    EXPECT_EQ(hat->curSkillLevel, 1);
    EXPECT_EQ(grew, 1);
    EXPECT_GT(gm->GetSkillDuration(static_cast<ItemClipID>(kind)), before);
    EXPECT_EQ(gm->EquipLevelUpRefusal(100), "Text_00038");  // one clip short of row 1's price
    for (const CurEquipInfo& e : users().GetAllCurEquipInfo())
        if (e.equipID == 100) {
            EXPECT_EQ(e.curSkillLevel, 1);
        }
}

TEST_F(EquipmentTest, StoredLevelsBelowTheTableAreIgnoredAndTheStoredWornFlagWins) {
    std::vector<CurEquipInfo> stored = users().GetAllCurEquipInfo();
    stored.push_back({202, 1, 3, true, true});  // the table starts 202 at skill level 4
    for (CurEquipInfo& e : stored)
        if (e.equipID == 200) e.isEquip = false;
    EquipController::Instance().InitEquipData(&stored);
    EquipInfo* royal = gm->GetEquipInfo(202);
    EXPECT_TRUE(royal->unlock);
    EXPECT_TRUE(royal->isEquip);
    EXPECT_EQ(royal->curSkillLevel, 4);
    EXPECT_EQ(royal->curSuitLevel, 3);
    EXPECT_FALSE(gm->GetEquipInfo(200)->isEquip);
}

TEST_F(EquipmentTest, DurationAddsTheCurrentPetsSkillAndNothingForAPetThatIsNotThere) {
    auto& pets = PetController::Instance();
    // Pet 0 lengthens its first skill's kind; give it two levels.
    PetInfo* pet = pets.GetPetInfo(0);
    ASSERT_NE(pet, nullptr);
    ASSERT_FALSE(pet->skillInfoList.empty());
    PetSkillInfo& skill = pet->skillInfoList.front();
    skill.curLevel = 2;
    const ItemClipID kind = skill.id;
    const float equipment = EquipController::Instance().SkillSeconds(gm->GetEquipInfo(kind)->CombinedLevel(), kind);
    const float bonus = pets.SkillSeconds(2, kind);
    ASSERT_GT(bonus, 0.0f);
    struct Case {
        int petId;
        float expected;
    };
    // The pet counts whether or not it is owned; -1, a stale id and a huge id add 0.
    for (const Case& c : {Case{0, equipment + bonus}, Case{-1, equipment}, Case{pets.PetCount(), equipment},
                          Case{1 << 30, equipment}}) {
        gm->SetCurPetID(c.petId);
        EXPECT_FLOAT_EQ(gm->GetSkillDuration(kind), c.expected) << c.petId;
    }
    // A missing pet table leaves no pets: every power-up still gets its equipment part.
    pets.LoadFromText("", "", "");
    gm->SetCurPetID(0);
    EXPECT_FLOAT_EQ(gm->GetSkillDuration(kind), equipment);
}

}  // namespace
