// The rules of the run's items on the real game: pattern bags and the door
// filter, high coins, the clear ahead, doubled coins, the shield and side bumps.
#include <set>

#include "run/camera/CameraController.h"
#include "run/items/ItemGold.h"
#include "run/items/ItemScore.h"
#include "run/items/ItemThemeEntry.h"
#include "run/items/Obstacle.h"
#include "run/items/ObstacleTouch.h"
#include "tests/run/autopilot/AutopilotFixture.h"

using namespace autopilot_test;
using engine::Node;

namespace {

// Checks item rules by calling them directly on a real run instead of waiting for the runner to
// meet each item. SetUp boots the game until it is running, stops the pilot from steering and
// caches the manager, the runner and the track. The tests then set speeds, timers and pooled items
// by hand, call entry points such as ItemGet or ClearObstacle, and read the result from those
// shared objects. Frames advance only where a rule needs time, as with door timing or countdown
// bars.
class ItemRulesTest : public ::testing::Test {
  protected:
    ItemRulesTest() : game(11, 0) {}
    void SetUp() override {
        ASSERT_TRUE(game.UntilRunning());
        game.pilot->steering = false;
        gm = game.gm();
        runner = game.runner();
        track = PatternController::Instance();
        if (auto* frame = RunFrameWrapper::Current()) frame->runStep = false;
    }
    template <class T>
    T* FirstOnTrack() {
        for (auto* floor : track->queneFloor[track->curPatternID])
            for (auto& ref : floor->getItem)
                if (auto* t = dynamic_cast<T*>(ref.Get()); t && t->GetNode()->ActiveInHierarchy()) return t;
        return nullptr;
    }
    template <class T>
    T* Pooled() {
        // Searches the pools of the current theme whether or not an item is active, so a test
        // usually activates the result itself. The result is null when the theme has no such item,
        // hence the asserts after the calls.
        for (auto& pool : track->item_Script[track->curPatternID])
            for (auto& ref : pool)
                if (auto* t = dynamic_cast<T*>(ref.Get())) return t;
        return nullptr;
    }
    PilotedGame game;
    GameManager* gm = nullptr;
    PlayerController* runner = nullptr;
    PatternController* track = nullptr;
};

TEST_F(ItemRulesTest, TheSpeedPicksTheBagAtItsEdges) {
    // Bags are compared by address, so the cases check which bag is chosen and not what it holds.
    // Speed 10 is still low and 10.01 is middle, while 13 already belongs to high. At 15.5 the
    // choice falls back to low, and a sprint forces low even at 14.
    struct Case {
        float speed;
        bool sprint;
        PatternController::PatternBag* bag;
    } cases[] = {{10.0f, false, &track->lowItemQueue},  {10.01f, false, &track->middleItemQueue},
                 {13.0f, false, &track->highItemQueue}, {15.5f, false, &track->lowItemQueue},
                 {8.0f, false, &track->lowItemQueue},   {14.0f, true, &track->lowItemQueue}};
    for (const Case& c : cases)
        EXPECT_EQ(&track->BagForSpeed(c.speed, c.sprint), c.bag) << "speed " << c.speed;
}

TEST_F(ItemRulesTest, ALowBagHandsOutEachPatternOnceBeforeANewOrder) {
    // With door time running, door pattern 1 would be held back and the twelve draws could not
    // cover the whole bag.
    runner->TimeDoor = 0.0f;
    gm->speed = 9.0f;
    // A head at the end of the queue leaves nothing to draw, so the first draw below has to start
    // a fresh order.
    track->lowItemQueue.head = track->lowItemQueue.queue.size();  // empty
    std::set<int> seen;
    for (int i = 0; i < 12; ++i)
        seen.insert(track->GetItemIndex());
    // Twelve distinct values with a minimum of 0 and a maximum of 11 can only be 0 to 11, each
    // drawn once.
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 11);
    EXPECT_EQ(track->lowItemQueue.Left(), 0u);
    track->GetItemIndex();
    EXPECT_EQ(track->lowItemQueue.Left(), 11u) << "the thirteenth draw starts a new order";
}

TEST_F(ItemRulesTest, NoDoorPatternWhileTheDoorTimeRuns) {
    runner->TimeDoor = 60.0f;
    // One speed for each bag: 9 draws from low, 12 from middle and 14 from high. Drawing 200 times
    // from each tests the filter across refills, not just on one order.
    for (float speed : {9.0f, 12.0f, 14.0f})
        for (int i = 0; i < 200; ++i) {
            gm->speed = speed;
            const int index = track->GetItemIndex();
            EXPECT_NE(index, 1);
            EXPECT_NE(index, 23);
        }
    runner->TimeDoor = 0.0f;
    gm->speed = 12.0f;
    bool door = false;
    // The draws above may have left the middle bag partly used, so the loop has room to run into a
    // new order and stops at the first door.
    for (int i = 0; i < 48 && !door; ++i) {
        const int index = track->GetItemIndex();
        door = index == 1 || index == 23;
    }
    EXPECT_TRUE(door) << "after the door time a full middle bag holds both doors";
}

TEST_F(ItemRulesTest, ASlotWithAHighCoinAndAnItemPlacesBoth) {
    // Candy pattern 17 puts a coin with a high coin above it in the middle lane.
    Node* pin = Node::Create("TestPattern");
    // The pattern is pinned before the reset so that the floors laid afterwards use it.
    pin->AddComponent<TestPattern>()->index = 17;
    gm->OnReset();
    game.Frames(6);
    auto* floor = track->queneFloor[track->curPatternID].front();
    int ground = 0, high = 0;
    for (auto& ref : floor->getItem)
        if (auto* coin = dynamic_cast<ItemGold*>(ref.Get());
            coin && std::abs(coin->GetNode()->LocalPosition().x) < 0.1f &&
            std::abs(coin->GetNode()->LocalPosition().z - 6.0f) < 0.1f) {
            if (coin->isHigh) {
                ++high;
                EXPECT_NEAR(coin->GetNode()->LocalPosition().y, 5.0f, 1e-4f);
                // A high coin is hidden through its two looks, not by switching off its node, so
                // both looks have to be checked.
                EXPECT_FALSE(coin->SingleShown() || coin->DoubleShown()) << "hidden while nobody flies";
            } else {
                ++ground;
                EXPECT_TRUE(coin->SingleShown());
            }
        }
    EXPECT_EQ(ground, 1);
    EXPECT_EQ(high, 1);
    // A flight shows the high coins; with double gold running, in their doubled look.
    runner->DoubleGold(5.0f);
    // Double gold starts before the flight here, so the high coins appear already doubled. In the
    // opposite order they keep their single look, as the test with double gold during a flight
    // shows.
    runner->Fly(3.0f);
    game.Frames(1);
    int shownDouble = 0;
    for (auto& ref : floor->getItem)
        if (auto* coin = dynamic_cast<ItemGold*>(ref.Get()); coin && coin->isHigh && coin->DoubleShown())
            ++shownDouble;
    EXPECT_GT(shownDouble, 0);
    game.engine.Destroy(pin);
}

TEST_F(ItemRulesTest, AClearOfRange25HidesEverythingLowAheadAndEveryDoor) {
    gm->OnReset();
    game.Frames(6);
    // A door far ahead on the last floor.
    auto* door = Pooled<ItemThemeEntry>();
    ASSERT_TRUE(door);
    auto* last = track->queneFloor[track->curPatternID].back();
    door->GetNode()->SetActive(true);
    door->GetNode()->SetParent(last->floorObj.Get());
    // The world position is set after the parenting, so the door stands at z 150 wherever its
    // floor is.
    door->GetNode()->SetPosition(glm::vec3(0, 0, 150));
    door->itemActive = true;
    // The door has to be in the floor's item list, which is also what the loop below walks.
    last->getItem.push_back(door);
    // The clear reaches from 100 to 100 + 25 = 125, so the door at 150 is outside it and can only
    // vanish by the rule for doors. The check below has no lower bound: low items behind z 100
    // must be gone too.
    track->ClearObstacle(100.0f, 25.0f);
    for (auto* floor : track->queneFloor[track->curPatternID])
        for (auto& ref : floor->getItem) {
            Item* item = ref.Get();
            const float z = item->GetNode()->Position().z;
            auto* coin = dynamic_cast<ItemGold*>(item);
            if (item == door) {
                EXPECT_FALSE(item->GetNode()->ActiveSelf()) << "a door goes wherever it stands";
            } else if (coin && coin->isHigh) {
                EXPECT_TRUE(item->GetNode()->ActiveSelf()) << "high coins stay";
            } else if (z < 125.0f) {
                EXPECT_FALSE(item->GetNode()->ActiveSelf()) << "z " << z;
            }
        }
}

TEST_F(ItemRulesTest, CoinsAndTokensCountTwiceUnderTheirDoubling) {
    auto* coin = Pooled<ItemGold>();
    auto* token = Pooled<ItemScore>();
    ASSERT_TRUE(coin && token);
    // No frame runs in this test, so the totals move only through the pickups. The coins give 1
    // and then 2, making 3 gold and 3 score; the doubled token adds 20, making 23.
    gm->gold = 0;
    gm->score = 0;
    coin->GetNode()->SetActive(true);
    coin->ItemGet();
    EXPECT_EQ(gm->gold, 1);
    runner->DoubleGold(5.0f);
    coin->GetNode()->SetActive(true);
    coin->ItemGet();
    EXPECT_EQ(gm->gold, 3);
    EXPECT_FLOAT_EQ(gm->score, 3.0f);
    runner->DoubleScore(5.0f);
    token->GetNode()->SetActive(true);
    token->ItemGet();
    EXPECT_FLOAT_EQ(gm->score, 23.0f);
    EXPECT_FALSE(token->GetNode()->ActiveSelf());
}

TEST_F(ItemRulesTest, AShieldAbsorbsExactlyOneFrontalHit) {
    auto* block = Pooled<Obstacle>();
    ASSERT_TRUE(block);
    block->GetNode()->SetActive(true);
    runner->InvincibleForTime(8.0f);
    // The runner's shield time and the countdown bar are started by separate calls, and the hit
    // below must end both.
    gm->StartCountDown(8.0f, ItemClipID::ClipInvincible);
    game.Frames(2);
    block->ItemGet();
    EXPECT_FLOAT_EQ(gm->life, 1.0f);
    EXPECT_FALSE(block->GetNode()->ActiveSelf());
    // Nearly all of the 8 seconds were left, so a zero here means the hit used up the shield and
    // it did not simply run out.
    EXPECT_EQ(runner->TimeInvincible, 0.0f);
    game.Frames(2);
    for (auto& bar : RunFrameWrapper::Current()->skillCountList)
        EXPECT_FALSE(bar->CheckSkillCountInUse(ItemClipID::ClipInvincible)) << "its bar is gone";
    // The absorbed hit switched the block off, so it is switched on again for a second hit without
    // a shield.
    block->GetNode()->SetActive(true);
    block->ItemGet();
    EXPECT_FLOAT_EQ(gm->life, 0.0f);
}

TEST_F(ItemRulesTest, RollingPassesOnlyObstaclesThatAllowIt) {
    Obstacle* roll = nullptr;
    Obstacle* jump = nullptr;
    for (auto& pool : track->item_Script[track->curPatternID])
        for (auto& ref : pool)
            if (auto* o = dynamic_cast<Obstacle*>(ref.Get())) {
                if (o->needRoll && !roll) roll = o;
                if (!o->needRoll && !jump) jump = o;
            }
    ASSERT_TRUE(roll && jump);
    // The flag is set directly and no frame runs before the two contacts, so both obstacles meet
    // the same roll and differ only in needRoll.
    runner->isRoll = true;
    roll->ItemGet();
    EXPECT_FLOAT_EQ(gm->life, 1.0f);
    jump->ItemGet();
    EXPECT_FLOAT_EQ(gm->life, 0.0f);
}

TEST_F(ItemRulesTest, ASecondSideBumpWithinTheDizzyWindowEndsTheRun) {
    ObstacleTouch* side = nullptr;
    // Side bumps are looked for on the nodes below each pooled item, because they are not entries
    // of the pools themselves.
    for (auto& pool : track->item_Script[track->curPatternID])
        for (auto& ref : pool)
            if (!side) side = ref->GetNode()->GetComponentInChildren<ObstacleTouch>(true);
    ASSERT_TRUE(side);
    game.Frames(60);
    side->ItemGet();
    EXPECT_EQ(runner->touchTimes, 1);
    EXPECT_FLOAT_EQ(gm->life, 1.0f);
    EXPECT_FALSE(gm->cameraCtrl->shake) << "a first bump does not shake";
    game.Frames(30);
    side->ItemGet();
    EXPECT_FLOAT_EQ(gm->life, 0.0f);
    EXPECT_TRUE(gm->cameraCtrl->shake);
    // The count is saved rather than assumed to be 2, since the point is only that a bump after
    // death leaves it unchanged.
    const int bumps = runner->touchTimes;
    side->ItemGet();
    EXPECT_EQ(runner->touchTimes, bumps) << "out of life: nothing happens";
}

TEST_F(ItemRulesTest, ASecondMagnetReusesItsBarAndAFullBarSetShowsNoMore) {
    RunFrameWrapper* hud = RunFrameWrapper::Current();
    ASSERT_TRUE(hud);
    hud->InitCountDown(10.0f, ItemClipID::ClipMagnet);
    game.Frames(30);
    hud->InitCountDown(20.0f, ItemClipID::ClipMagnet);
    game.Frames(1);
    int magnets = 0;
    for (auto& bar : hud->skillCountList)
        if (bar->CheckSkillCountInUse(ItemClipID::ClipMagnet)) {
            ++magnets;
            // The rate is measured against the first total of 10, so about 20 seconds left gives
            // about 2. A bar that took over the new total would read about 1 and fail.
            EXPECT_GT(bar->rate, 1.5f) << "the new time over the first total";
        }
    EXPECT_EQ(magnets, 1);
    // Together with the magnet these three kinds take up the bars, so the shield, as the fifth
    // kind, finds none.
    hud->InitCountDown(10.0f, ItemClipID::ClipDoubleGold);
    hud->InitCountDown(10.0f, ItemClipID::ClipDoubleScore);
    hud->InitCountDown(10.0f, ItemClipID::ClipFly);
    hud->InitCountDown(10.0f, ItemClipID::ClipInvincible);
    game.Frames(1);
    for (auto& bar : hud->skillCountList)
        EXPECT_FALSE(bar->CheckSkillCountInUse(ItemClipID::ClipInvincible)) << "no free bar left";
}

TEST_F(ItemRulesTest, PowerUpDurationsComeFromTheSkillTable) {
    // These numbers are read from the booted game's own data, so changing a duration there means
    // changing it here too.
    EXPECT_FLOAT_EQ(gm->GetSkillDuration(ItemClipID::ClipDoubleGold), 10.0f);
    EXPECT_FLOAT_EQ(gm->GetSkillDuration(ItemClipID::ClipInvincible), 8.0f);
    EXPECT_FLOAT_EQ(gm->GetSkillDuration(ItemClipID::ClipFly), 8.0f);
}

}  // namespace

namespace {

TEST_F(ItemRulesTest, AMagnetPullsCoinsAheadButNotThoseBehindNorObstacles) {
    auto* magnet = runner->GetNode()->FindChild("MagnetCollision");
    ASSERT_TRUE(magnet);
    ItemGold* ahead = nullptr;
    ItemGold* behind = nullptr;
    for (auto& ref : track->item_Script[track->curPatternID][0])
        if (auto* coin = dynamic_cast<ItemGold*>(ref.Get()); coin && !coin->itemActive) {
            if (!ahead)
                ahead = coin;
            else if (!behind)
                behind = coin;
        }
    Obstacle* block = Pooled<Obstacle>();
    ASSERT_TRUE(ahead && behind && block);
    game.Frames(30);
    const glm::vec3 me = runner->GetNode()->Position();
    // The coin behind is the nearest of the three, about 2.7 away against 3.5 for the block and
    // 4.4 for the coin ahead. Distance alone therefore cannot explain why it is left alone.
    for (auto [item, dz] : {std::pair<Item*, float>{ahead, 4.0f}, {behind, -2.0f}, {block, 3.0f}}) {
        item->GetNode()->SetActive(true);
        item->GetNode()->SetPosition(me + glm::vec3(1.8f, 0.0f, dz));
    }
    const glm::vec3 blockAt = block->GetNode()->Position();
    runner->Magnet(5.0f);
    game.Frames(1);
    EXPECT_TRUE(ahead->IsAbsorbing() || !ahead->GetNode()->ActiveSelf()) << "pulled in (or taken already)";
    EXPECT_FALSE(behind->IsAbsorbing());
    game.Frames(3);
    // The comparison is exact on purpose, as even a slight pull would change z.
    EXPECT_EQ(block->GetNode()->Position().z, blockAt.z) << "obstacles are not attracted";
}

TEST_F(ItemRulesTest, ADoorAtSpeed12WaitsThenOpensOverHalfASecond) {
    auto* door = Pooled<ItemThemeEntry>();
    ASSERT_TRUE(door);
    gm->speed = 12.0f;
    door->GetNode()->SetActive(true);
    Node* gate = door->moveUp_.Get();
    ASSERT_TRUE(gate);
    // The door time is cleared first, so the 60 read below must come from this contact.
    runner->TimeDoor = 0.0f;
    door->ItemGet();
    EXPECT_FLOAT_EQ(runner->TimeDoor, 60.0f);
    game.Frames(5);  // within the 0.2 s wait
    EXPECT_NEAR(gate->LocalPosition().y, 0.0f, 1e-4f);
    game.Frames(9);  // 0.2 s wait, then a third of the 0.5 s rise
    EXPECT_GT(gate->LocalPosition().y, 0.5f);
    EXPECT_LT(gate->LocalPosition().y, 3.8f);
    // Read after 14 frames, just short of the half second at which the theme switches. Reading it
    // any later could compare the new theme with itself.
    const int theme = track->curPatternID;
    game.Frames(10);
    EXPECT_NE(track->curPatternID, theme) << "switched when the fade-in would end, 0.5 s after the contact";
}

TEST_F(ItemRulesTest, DoubleGoldDuringAFlightSwitchesGroundCoinsButNotHighOnes) {
    Node* pin = Node::Create("TestPattern");
    pin->AddComponent<TestPattern>()->index = 17;
    gm->OnReset();
    game.Frames(6);
    runner->Fly(6.0f);
    game.Frames(2);
    // The flight is already running, so the high coins are on show in their single look when the
    // doubling arrives.
    runner->DoubleGold(6.0f);
    game.Frames(20);  // past the 0.5 s switch
    int groundDouble = 0, highSingle = 0;
    for (auto* floor : track->queneFloor[track->curPatternID])
        for (auto& ref : floor->getItem)
            if (auto* coin = dynamic_cast<ItemGold*>(ref.Get());
                coin && coin->GetNode()->ActiveInHierarchy()) {
                if (coin->isHigh && coin->SingleShown()) ++highSingle;
                if (!coin->isHigh && coin->DoubleShown()) ++groundDouble;
                if (coin->isHigh) {
                    EXPECT_FALSE(coin->DoubleShown());
                }
            }
    EXPECT_GT(groundDouble, 0);
    EXPECT_GT(highSingle, 0);
    game.engine.Destroy(pin);
}

}  // namespace

namespace {

TEST_F(ItemRulesTest, ACoinOnceUsedHighStandsVisibleOnTheGroundWhenPlacedThereLater) {
    gm->OnReset();
    game.Frames(6);
    // The first free coin of the pool is the next one placed; mark it as left
    // over from a high placement.
    ItemGold* next = nullptr;
    for (auto& ref : track->item_Script[track->curPatternID][0])
        if (auto* coin = dynamic_cast<ItemGold*>(ref.Get()); coin && !coin->itemActive) {
            next = coin;
            break;
        }
    ASSERT_TRUE(next);
    next->isHigh = true;
    auto* floor = track->queneFloor[track->curPatternID].back();
    // The floor is emptied first, so that the pattern is laid on it afresh.
    track->ClearFloor(*floor);
    track->randomItem = 0;  // Candy pattern 0: a slalom of ground coins
    track->CheckTypeItemFormAdd(*floor, 0);
    // This guards the checks below: if the placement had taken another coin, they would say
    // nothing about the reused one.
    ASSERT_TRUE(next->itemActive);
    EXPECT_FALSE(next->isHigh);
    EXPECT_TRUE(next->SingleShown()) << "a ground coin shows";
    // High coins stand at a local height of 5, so a value under 1 shows that the old height was
    // replaced as well as the flag.
    EXPECT_LT(next->GetNode()->LocalPosition().y, 1.0f);
}

}  // namespace
