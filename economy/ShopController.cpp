/*
 * Loads the shop's four tables and runs each purchase, box claim and box opening against the
 * player's record and the settings store. Every operation follows one order: check the balance,
 * box status or allowance, write the new state, then raise events and show the result. Box state
 * is not kept in members: methods read it from the store, change the copy and write it back, so a
 * change counts only after its setter has run. The timers subtract stored start times from the
 * server clock. The draws remove each prize they take from a copy of the table, and RewardPayer
 * credits what was drawn.
 */
#include "economy/ShopController.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "core/GameManager.h"
#include "data/UserController.h"
#include "economy/AdsController.h"
#include "economy/MissionController.h"
#include "economy/RewardPayer.h"
#include "online/JsonHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Json.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/data/Resources.h"

using engine::Log;
using engine::PlayerPrefs;

namespace {

// The date-time of a stored list of six numbers, or nullopt when it names none.
std::optional<DateTime> FromList(const std::vector<int>& t) {
    // Fewer than six numbers, as in a box that was never stamped, gives no date. Numbers past the
    // sixth are ignored.
    if (t.size() < 6) return std::nullopt;
    DateTime out;
    if (!TimeController::MakeDateTime(t[0], t[1], t[2], t[3], t[4], t[5], out)) return std::nullopt;
    return out;
}

// The inverse of FromList. Flooring to days splits the moment into midnight and the time since
// midnight, so 2024-03-05 14:07:09 becomes {2024, 3, 5, 14, 7, 9}.
std::vector<int> ToList(DateTime t) {
    using namespace std::chrono;
    const sys_days day = floor<days>(t);
    const year_month_day date{day};
    const hh_mm_ss<seconds> tod{t - day};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(tod.hours().count()),
            static_cast<int>(tod.minutes().count()), static_cast<int>(tod.seconds().count())};
}

// Negative when the stored moment lies ahead of the server clock; the remaining times built on it
// then exceed the full interval.
long long SecondsSince(DateTime from) {
    return (TimeController::Instance().GetTime(false) - from).count();
}

// The sum is formed in 64 bits, because an int sum would already have overflowed before it could
// be compared. With 2147483600 owned and 100 added, 2147483700 is above INT_MAX and the answer is
// true. Only the upper end is tested.
bool WouldOverflow(int current, int amount) {
    return int64_t{current} + amount > INT_MAX;
}

}  // namespace

ShopController& ShopController::Instance() {
    return engine::Engine::Current().Singleton<ShopController>();
}

ShopController::ShopController() {
    LoadTables();
}

void ShopController::LoadTables() {
    for (const char* path : {kGoldTable, kPropTable, kFreeBoxTable, kEndlessBoxTable}) {
        auto table = engine::Resources::Instance().LoadTextAsset(path);
        if (!table) {
            Log::Error("Load File Error!");
            // An empty table goes through the normal parser, so a reload also clears whatever the
            // list held before.
            LoadTableText(path, "{\"Items\":[]}");
            continue;
        }
        LoadTableText(path, table->text);
    }
}

// Replaces a whole list, so pointers handed out earlier by GetGoldInfo or GetPropInfo are no
// longer valid. The path must be one of the four table names, as the last branch does not check
// it.
void ShopController::LoadTableText(std::string_view path, std::string_view json) {
    using Zentra::JsonHelper;
    if (path == kGoldTable) {
        golds_ = JsonHelper::FromJson<Gold>(json);
    } else if (path == kPropTable) {
        props_ = JsonHelper::FromJson<Prop>(json);
    } else {
        std::vector<BoxRewardInfo> prizes = JsonHelper::FromJson<BoxRewardInfo>(json);
        for (BoxRewardInfo& p : prizes) {
            // A negative or non-finite weight would break the draw: it counts as 0.
            if (!std::isfinite(p.weight) || p.weight < 0.0f) {
                Log::Warning("box prize {}: weight {} counts as 0", p.id, p.weight);
                p.weight = 0.0f;
            }
        }
        (path == kFreeBoxTable ? freeBoxPrizes_ : endlessBoxPrizes_) = std::move(prizes);
    }
}

// The entries are copies wrapped in std::any, so a page stays usable after the tables are
// reloaded. The reader must cast to exactly Gold or Prop, according to the index asked for.
std::vector<std::any> ShopController::GetShopData(int index) const {
    std::vector<std::any> page;
    if (index == 1) {
        for (const Gold& g : golds_)
            page.emplace_back(g);
    } else if (index == 2) {
        for (int id : {0, 3, 2, 1})
            if (const Prop* p = GetPropInfo(id)) page.emplace_back(*p);
    }
    return page;
}

// The id is the position in the table, not a field of the pack. The negative test comes first,
// since a negative int cast to size_t would turn into a huge index.
const Gold* ShopController::GetGoldInfo(int id) const {
    return id >= 0 && static_cast<size_t>(id) < golds_.size() ? &golds_[static_cast<size_t>(id)] : nullptr;
}

const Prop* ShopController::GetPropInfo(int id) const {
    return id >= 0 && static_cast<size_t>(id) < props_.size() ? &props_[static_cast<size_t>(id)] : nullptr;
}

// --- stored state -------------------------------------------------------------

FreeBox ShopController::PlayerFreeBox() const {
    FreeBox box;
    const std::string text = PlayerPrefs::GetString(kFreeBoxKey);
    if (!text.empty()) {
        if (engine::JsonResult r = engine::FromJson(text, box); !r) {
            Log::Warning("{} unreadable ({}): a fresh free box", kFreeBoxKey, r.Error());
            // Drops whatever the failed parse had already filled in, so no half-read box is used.
            box = FreeBox{};
        }
    }
    return box;
}

void ShopController::SetPlayerFreeBox(const FreeBox& box) const {
    PlayerPrefs::SetString(kFreeBoxKey, engine::ToJson(box));
}

EndlessBoxList ShopController::PlayerEndlessBoxList() const {
    EndlessBoxList boxes;
    const std::string text = PlayerPrefs::GetString(kEndlessBoxKey);
    if (!text.empty()) {
        if (engine::JsonResult r = engine::FromJson(text, boxes); !r) {
            Log::Warning("{} unreadable ({}): four empty slots", kEndlessBoxKey, r.Error());
            boxes = EndlessBoxList{};
        }
    }
    return boxes;
}

void ShopController::SetPlayerEndlessBoxList(const EndlessBoxList& boxes) const {
    PlayerPrefs::SetString(kEndlessBoxKey, engine::ToJson(boxes));
}

// The count belongs to the server day, so nothing here has to reset it.
int ShopController::FastEndlessBoxCount() const {
    return TimeController::Instance().GetDailyInt(kFastOpenKey, kFastOpenKey);
}

// The value is an increment, not a new total: with 2 stored, passing 1 gives 3.
void ShopController::SetFastEndlessBoxCount(int value) const {
    TimeController::Instance().AddDailyInt(kFastOpenKey, kFastOpenKey, value);
}

// Reads the whole box first, so that writing it back keeps the advert flag; SetFreeBoxAdv keeps
// the time in the same way.
void ShopController::SetFreeBoxRewardTime(const std::vector<int>& time) const {
    FreeBox box = PlayerFreeBox();
    box.getRewardTime = time;
    SetPlayerFreeBox(box);
}

void ShopController::SetFreeBoxAdv(bool hasSeen) const {
    FreeBox box = PlayerFreeBox();
    box.hasSeenAdv = hasSeen;
    SetPlayerFreeBox(box);
}

// --- timers -------------------------------------------------------------------

long long ShopController::FreeBoxRemainTime() const {
    const std::optional<DateTime> last = FromList(PlayerFreeBox().getRewardTime);
    if (!last) return 0;
    // Collected 5000 seconds ago, the box has 21600 - 5000 = 16600 seconds to go. After 22000
    // seconds the result is -400, so callers test for <= 0 and not for 0.
    return freeBoxIntervalTime - SecondsSince(*last);
}

// An empty result means that nothing is opening, while 0 or less means that a box is due. Callers
// must keep the two apart, because only the second may be finished.
std::optional<long long> ShopController::EndlessBoxRemainTime() const {
    for (const EndlessBox& slot : PlayerEndlessBoxList().list) {
        if (slot.Status() != EndlessBoxStatus::Opening) continue;
        const std::optional<DateTime> start = FromList(slot.openTime);
        // A slot opening since a time that names no date is ready.
        return start ? endlessBoxOpenTime - SecondsSince(*start) : 0;
    }
    return std::nullopt;
}

// Each started 300 seconds costs one diamond. With 300 left, (10800 + 10799) / 10800 gives 1; with
// 301 left, (10836 + 10799) / 10800 gives 2; the full 10800 gives 36. The product is formed in
// long long because remaining is one.
int ShopController::FastOpenPrice(long long remaining) {
    if (remaining <= 0) return 0;
    // Whole numbers: ceil(36 r / 10800) without floating point.
    return static_cast<int>((endlessBoxFullPrice * remaining + endlessBoxOpenTime - 1) / endlessBoxOpenTime);
}

// --- endless-box slots --------------------------------------------------------

bool ShopController::AddEndlessBox() const {
    EndlessBoxList boxes = PlayerEndlessBoxList();
    // A box that is opening or waiting to be collected blocks the others, so the new box has to
    // join as Normal. OnEndlessBoxReceived later turns it into CanOpen.
    bool busy = false;
    for (const EndlessBox& slot : boxes.list)
        busy = busy || slot.Status() == EndlessBoxStatus::Opening || slot.Status() == EndlessBoxStatus::CanReceive;
    for (EndlessBox& slot : boxes.list) {
        if (slot.Status() != EndlessBoxStatus::Unavailable) continue;
        slot.status = static_cast<int>(busy ? EndlessBoxStatus::Normal : EndlessBoxStatus::CanOpen);
        // Clears any earlier start time, so the slot holds one only after OpenEndlessBox has
        // stamped it.
        slot.openTime.clear();
        SetPlayerEndlessBoxList(boxes);
        return true;
    }
    return false;
}

// Keeps the rule that one box opens at a time: once a slot starts, the other waiting slots lose
// CanOpen, and this method refuses any slot without it. All slots change in one copy and are
// written together, so the store never holds two boxes free to open.
bool ShopController::OpenEndlessBox(int index, DateTime time) const {
    EndlessBoxList boxes = PlayerEndlessBoxList();
    if (index < 0 || static_cast<size_t>(index) >= boxes.list.size()) return false;
    if (boxes.list[static_cast<size_t>(index)].Status() != EndlessBoxStatus::CanOpen) return false;
    for (size_t i = 0; i < boxes.list.size(); ++i) {
        EndlessBox& slot = boxes.list[i];
        if (i == static_cast<size_t>(index)) {
            slot.status = static_cast<int>(EndlessBoxStatus::Opening);
            slot.openTime = ToList(time);
        } else if (slot.Status() != EndlessBoxStatus::Unavailable && slot.Status() != EndlessBoxStatus::Opening) {
            slot.status = static_cast<int>(EndlessBoxStatus::Normal);
        }
    }
    SetPlayerEndlessBoxList(boxes);
    return true;
}

// Does not look at the clock. EndlessBoxTimerOver checks the time before calling it, while
// FinishOpeningBox calls it early on purpose to skip the rest of the wait.
bool ShopController::OnEndlessBoxCoroutineOver() const {
    EndlessBoxList boxes = PlayerEndlessBoxList();
    for (EndlessBox& slot : boxes.list) {
        if (slot.Status() != EndlessBoxStatus::Opening) continue;
        slot.status = static_cast<int>(EndlessBoxStatus::CanReceive);
        SetPlayerEndlessBoxList(boxes);
        return true;
    }
    return false;
}

bool ShopController::OnEndlessBoxReceived() const {
    EndlessBoxList boxes = PlayerEndlessBoxList();
    bool found = false;
    for (EndlessBox& slot : boxes.list) {
        if (slot.Status() != EndlessBoxStatus::CanReceive) continue;
        slot.status = static_cast<int>(EndlessBoxStatus::Unavailable);
        slot.openTime.clear();
        found = true;
        break;
    }
    if (!found) return false;
    // With the ready box gone nothing blocks the queue, so the boxes that waited as Normal may be
    // opened again. This runs after the collected slot became Unavailable, which keeps that slot
    // out of the change.
    for (EndlessBox& slot : boxes.list)
        if (slot.Status() != EndlessBoxStatus::Unavailable) slot.status = static_cast<int>(EndlessBoxStatus::CanOpen);
    SetPlayerEndlessBoxList(boxes);
    return true;
}

// --- the weighted draw ----------------------------------------------------------

int ShopController::PickIndex(const std::vector<BoxRewardInfo>& list, float u) {
    // Walks the running sum of the weights until it passes total x u. With weights 1, 3, 6 and u =
    // 0.35, r is 3.5 and the sums are 1 and 4, so index 1 is taken. The test is strict: with
    // weights 5, 5 and u = 0.5, r = 5 is not below 5, and index 1 wins. A prize of weight 0 does
    // not raise the sum, so it is passed over.
    float total = 0.0f;
    for (const BoxRewardInfo& p : list)
        total += p.weight;
    // Written as a negated comparison so that a NaN total, for which every comparison is false, is
    // refused as well as 0.
    if (!(total > 0.0f)) return -1;
    const float r = total * u;
    float sum = 0.0f;
    for (size_t i = 0; i < list.size(); ++i) {
        sum += list[i].weight;
        if (r < sum) return static_cast<int>(i);
    }
    // Only when u is exactly 1: the last prize that can be drawn.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].weight != 0.0f) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the caller's list and is good only while that list lives unchanged.
const BoxRewardInfo* ShopController::GetRadnomRewardInfo(const std::vector<BoxRewardInfo>& list) const {
    const int i = PickIndex(list, engine::Random::Value());
    return i < 0 ? nullptr : &list[static_cast<size_t>(i)];
}

// Drawing without replacement: each taken prize leaves the copy, and PickIndex sums the remaining
// weights afresh. With weights 1, 3, 6, once the 6 is taken the next draw runs over a total of 4.
// A count of 0 or less gives an empty list.
std::vector<Reward> ShopController::GetRandomReward(const std::vector<BoxRewardInfo>& list, int count) const {
    std::vector<BoxRewardInfo> copy = list;
    std::vector<Reward> result;
    while (static_cast<int>(result.size()) < count) {
        const int i = PickIndex(copy, engine::Random::Value());
        if (i < 0) break;  // nothing with a weight is left: what was drawn is the box
        // Copied before the erase, which would leave a reference pointing at the next prize or
        // past the end.
        const BoxRewardInfo taken = copy[static_cast<size_t>(i)];
        copy.erase(copy.begin() + i);
        // Puts the bounds in order, so a table row with its minimum and maximum swapped still
        // gives a proper range. For 5 and 2 the count lies between 2 and 5.
        const int low = std::min(taken.rewardMinCount, taken.rewardMaxCount);
        const int high = std::max(taken.rewardMinCount, taken.rewardMaxCount);
        // Both ends included; Range excludes its maximum.
        const int n = high == INT_MAX ? engine::Random::Range(low, high) : engine::Random::Range(low, high + 1);
        result.push_back(Reward{taken.rewardID, n});
    }
    return result;
}

bool ShopController::ShopRedPoint(bool isAdsReady) const {
    const FreeBox box = PlayerFreeBox();
    if (box.getRewardTime.size() < 6) return isAdsReady;
    if (FreeBoxRemainTime() <= 0 && isAdsReady) return true;
    for (const EndlessBox& slot : PlayerEndlessBoxList().list)
        if (slot.Status() == EndlessBoxStatus::CanReceive) return true;
    return false;
}

// --- the player's operations ------------------------------------------------------

void ShopController::ShowTip(const std::string& key) const {
    // The hook replaces the game's own tip when one is set; without a hook or a GameManager the
    // key goes to the log.
    if (showTip)
        showTip(key);
    else if (GameManager* gm = GameManager::Instance())
        gm->ShowCommonTip(key);
    else
        Log::Info("tip: {}", key);
}

void ShopController::ShowReward(const std::vector<Reward>& rewards, BoxType type) const {
    if (showReward)
        showReward(rewards, type);
    else if (GameManager* gm = GameManager::Instance())
        gm->ShowRewardTip(rewards, type);
}

void ShopController::RaiseShopInfoChanged() {
    if (GameManager* gm = GameManager::Instance()) gm->onShopInfoChanged.Raise();
}

// All refusals come before the first change, so a false result leaves the record as it was. A
// negative cost is refused too, since subtracting it would add diamonds.
bool ShopController::BuyGold(int id) {
    const Gold* pack = GetGoldInfo(id);
    GameManager* gm = GameManager::Instance();
    if (!pack || !gm) return false;
    if (gm->TotalDiamond() < pack->cost || pack->cost < 0) {
        ShowTip("Text_00034");
        return false;
    }
    if (WouldOverflow(gm->TotalGold(), pack->rewardCount)) {
        Log::Warning("gold pack {}: {} + {} gold would pass the int range; nothing bought", id, gm->TotalGold(),
                     pack->rewardCount);
        return false;
    }
    // Both currencies change in one saved record: the diamonds in memory first,
    // then the gold setter saves the whole record.
    UserInfo& info = UserController::Instance().userInfo;
    info.totalDiamond -= pack->cost;
    const int gold = gm->TotalGold() + pack->rewardCount;
    // A pack that adds no gold takes the explicit save, so the diamonds subtracted in memory still
    // reach the saved record without relying on a gold change.
    if (gold == gm->TotalGold())
        UserController::Instance().SaveUserRecord();
    else
        gm->SetTotalGold(gold);
    // The diamonds were written straight into the record and not through their setter, so their
    // event has to be raised by hand.
    gm->onDiamondChanged.Raise();
    RaiseShopInfoChanged();
    gm->onShopItemBuySucceeded.Raise();
    return true;
}

bool ShopController::BuyProp(int id) {
    const Prop* pack = GetPropInfo(id);
    GameManager* gm = GameManager::Instance();
    if (!pack || !gm) return false;
    if (gm->TotalGold() < pack->cost || pack->cost < 0) {
        ShowTip("Text_00033");
        return false;
    }
    UserController& users = UserController::Instance();
    // Reward ids 8 to 11 map to prop counts 0 to 3, so id 10 is count 2. Other rewards pass as 0
    // owned, because RewardPayer stops at the int range by itself.
    const int owned = pack->rewardID >= 8 && pack->rewardID <= 11 ? users.GetTotalPropCount(pack->rewardID - 8) : 0;
    if (WouldOverflow(owned, pack->rewardCount)) {
        Log::Warning("prop pack {}: the count would pass the int range; nothing bought", id);
        return false;
    }
    // The prop is credited in memory and saved with the gold in one record;
    // the gold setter also counts the gold spent for the day's missions.
    if (pack->rewardID >= 8 && pack->rewardID <= 11) {
        users.userInfo.totalPropsCount[static_cast<size_t>(pack->rewardID - 8)] += pack->rewardCount;
        // A free pack leaves the gold unchanged, so the credited props are saved explicitly
        // instead of along with a gold change.
        if (pack->cost == 0) users.SaveUserRecord();
        gm->SetTotalGold(gm->TotalGold() - pack->cost);
    } else {
        // Here payment and reward are separate writes. The gold goes first, so a stop between them
        // cannot leave a reward that was not paid for.
        gm->SetTotalGold(gm->TotalGold() - pack->cost);
        RewardPayer::Pay({Reward{pack->rewardID, pack->rewardCount}});
    }
    RaiseShopInfoChanged();
    gm->onShopItemBuySucceeded.Raise();
    return true;
}

// Inside this method the parameter hides the hook member of the same name. It only decides whether
// the reward is shown; a refusal still gives its tip through ShowTip.
std::optional<Reward> ShopController::BuyBrickBox(bool showTip) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return std::nullopt;
    if (gm->TotalDiamond() < brickBoxCost) {
        ShowTip("Text_00034");
        return std::nullopt;
    }
    if (WouldOverflow(gm->TotalBrick(), brickBoxBricks)) {
        Log::Warning("brick box: the bricks would pass the int range; nothing bought");
        return std::nullopt;
    }
    UserInfo& info = UserController::Instance().userInfo;
    // Changed in memory first, so that the brick setter's save covers both. The box always adds
    // 120 bricks, so it needs no branch for an unchanged count as in BuyGold.
    info.totalDiamond -= brickBoxCost;
    gm->SetTotalBrick(gm->TotalBrick() + brickBoxBricks);  // saves both
    gm->onDiamondChanged.Raise();
    RaiseShopInfoChanged();
    const Reward reward{2, brickBoxBricks};
    if (showTip) ShowReward({reward}, BoxType::BrickBox);
    return reward;
}

void ShopController::SeeFreeBoxAdv() {
    if (FreeBoxRemainTime() > 0 || PlayerFreeBox().hasSeenAdv) return;
    // The callback uses this controller when the advert ends, so the controller must still exist
    // then. Any result but OK leaves the box unwatched, and the player can try again.
    AdsController::Instance().ShowAd([this](PlayResult result) {
        if (result != PlayResult::OK) return;
        SetFreeBoxAdv(true);
        RaiseShopInfoChanged();
    });
}

std::vector<Reward> ShopController::GetFreeBoxRewards() {
    FreeBox box = PlayerFreeBox();
    if (FreeBoxRemainTime() > 0 || !box.hasSeenAdv) return {};
    // Drawn before the box is taken, so an empty draw can still return without using up the box or
    // its advert.
    std::vector<Reward> rewards = DrawFreeBoxRewards();
    if (rewards.empty()) {
        Log::Warning("the free box has no prize to draw: the box stays available");
        return {};
    }
    // The box is taken (one write) before its prizes are credited (one save).
    box.getRewardTime = TimeController::Instance().GetTimeList(false);
    // The next box needs an advert of its own. Flag and time go out in one write; the two
    // single-field setters would need two, with a half-changed box between them.
    box.hasSeenAdv = false;
    SetPlayerFreeBox(box);
    RewardPayer::Pay(rewards);
    RaiseShopInfoChanged();
    ShowReward(rewards, BoxType::FreeBox);
    return rewards;
}

bool ShopController::StartEndlessBox(int index) {
    if (!OpenEndlessBox(index, TimeController::Instance().GetTime(false))) return false;
    RaiseShopInfoChanged();
    return true;
}

bool ShopController::EndlessBoxTimerOver() {
    const std::optional<long long> remaining = EndlessBoxRemainTime();
    // A box that is opening but not yet due is refused here, so an early or repeated timer call
    // changes nothing.
    if (!remaining || *remaining > 0) return false;
    OnEndlessBoxCoroutineOver();
    RaiseShopInfoChanged();
    return true;
}

// Works only from the stored status and does not ask how the box became ready, so the normal wait
// and both fast-open ways end here. Once the slot is emptied a second call finds nothing ready and
// returns an empty list.
std::vector<Reward> ShopController::GetEndlessBoxRewards() {
    bool ready = false;
    for (const EndlessBox& slot : PlayerEndlessBoxList().list)
        ready = ready || slot.Status() == EndlessBoxStatus::CanReceive;
    if (!ready) return {};
    std::vector<Reward> rewards = DrawEndlessBoxRewards();
    if (rewards.empty()) Log::Warning("the endless box has no prize to draw");
    // The slot is emptied (one write) before the prizes are credited (one save).
    OnEndlessBoxReceived();
    RewardPayer::Pay(rewards);
    MissionController::Instance().SetTodayEndlessBoxCount(1);
    RaiseShopInfoChanged();
    if (GameManager* gm = GameManager::Instance()) gm->onRedPointChanged.Raise();
    ShowReward(rewards, BoxType::EndlessBox);
    return rewards;
}

// Marks the box ready in one write and collects it afterwards. A stop between the two leaves a
// ready box that can still be collected.
std::vector<Reward> ShopController::FinishOpeningBox() {
    if (!OnEndlessBoxCoroutineOver()) return {};
    return GetEndlessBoxRewards();
}

bool ShopController::FastOpenBoxWithDiamond(int diamond) {
    const std::optional<long long> remaining = EndlessBoxRemainTime();
    GameManager* gm = GameManager::Instance();
    if (!remaining || !gm) return false;
    // The price is worked out again here: it falls as the box opens, so it is
    // never above the one the prompt showed (`diamond`), which only the log keeps.
    const int price = FastOpenPrice(*remaining);
    Log::Info("fast open: {} diamonds (the prompt showed {})", price, diamond);
    if (gm->TotalDiamond() < price) {
        ShowTip("Text_00034");
        return false;
    }
    if (price > 0) gm->SetTotalDiamond(gm->TotalDiamond() - price);
    FinishOpeningBox();
    return true;
}

void ShopController::FastOpenBoxWithAdv() {
    // Counts 0 to 3 pass and 4 is refused, which allows four adverts a day.
    if (FastEndlessBoxCount() > maxDailyFastOpens - 1) {
        ShowTip("Text_00138");
        return;
    }
    if (!EndlessBoxRemainTime()) return;
    AdsController::Instance().ShowAd([this](PlayResult result) {
        if (result != PlayResult::OK) return;
        // The allowance is checked again: two prompts may have shown adverts at once.
        if (FastEndlessBoxCount() > maxDailyFastOpens - 1 || !EndlessBoxRemainTime()) return;
        // The use is counted only after a completed advert and the second check, so a cancelled
        // advert costs none of the day's allowance.
        SetFastEndlessBoxCount(1);
        FinishOpeningBox();
    });
}
