#pragma once
// ShopController: the shop's catalogue ("Data/ShopGoldInfo", "Data/ShopPropsInfo"),
// the prize tables of the boxes ("Data/FreeBoxInfo", "Data/EndlessBoxInfo"), the
// weighted box draw, and the stored state of the free box and of the four
// endless-box slots with every operation over them (buying packs, the brick box,
// collecting and fast-opening boxes). One per engine context, made on first use
// (which reads the tables); reached through the GameManager, whose shop
// operations forward here.
//
// The box state lives only in the settings store, under the device-wide keys
// "PlayerFreeBox", "PlayerEndlessBoxList" and "FastEndlessBoxCount": every read
// builds fresh objects from the stored JSON, every change writes the whole object
// back. Every timer runs on the server clock (TimeController), so a box keeps
// opening while the game is closed.
//
// Each operation checks its own preconditions (currency, box status, the day's
// advert allowance), so a second tap or a stale button changes nothing. A claim
// first takes the box out of the stored state and then credits its prizes in one
// save: a process killed in between loses the prizes rather than paying twice.
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "core/TimeController.h"
#include "economy/Reward.h"
#include "economy/ShopInfo.h"

class ShopController {
  public:
    static constexpr const char* kGoldTable = "Data/ShopGoldInfo";
    static constexpr const char* kPropTable = "Data/ShopPropsInfo";
    static constexpr const char* kFreeBoxTable = "Data/FreeBoxInfo";
    static constexpr const char* kEndlessBoxTable = "Data/EndlessBoxInfo";
    static constexpr const char* kFreeBoxKey = "PlayerFreeBox";
    static constexpr const char* kEndlessBoxKey = "PlayerEndlessBoxList";
    static constexpr const char* kFastOpenKey = "FastEndlessBoxCount";

    static constexpr int freeBoxRewardCount = 3;
    static constexpr int endlessBoxRewardCount = 3;
    static constexpr int freeBoxIntervalTime = 21600;  // seconds, six hours
    static constexpr int endlessBoxOpenTime = 10800;   // seconds, three hours
    static constexpr int endlessBoxFullPrice = 36;     // diamonds right after opening starts
    static constexpr int maxDailyFastOpens = 4;        // advert fast-opens per server day
    static constexpr int brickBoxCost = 150;           // diamonds
    static constexpr int brickBoxBricks = 120;

    static ShopController& Instance();
    ShopController();

    // Reads the four tables (each missing one logs "Load File Error!" and stays empty).
    void LoadTables();
    // Replaces one table by this text (tests and tools); `path` is one of the k...Table names.
    void LoadTableText(std::string_view path, std::string_view json);

    const std::vector<Gold>& GoldPacks() const { return golds_; }
    const std::vector<Prop>& PropPacks() const { return props_; }
    const std::vector<BoxRewardInfo>& FreeBoxPrizes() const { return freeBoxPrizes_; }
    const std::vector<BoxRewardInfo>& EndlessBoxPrizes() const { return endlessBoxPrizes_; }

    // A catalogue page: 1 the gold packs (as Gold) in table order; 2 the prop packs
    // (as Prop) in the order 0, 3, 2, 1 (those the table has); else empty.
    std::vector<std::any> GetShopData(int index) const;
    const Gold* GetGoldInfo(int id) const;
    const Prop* GetPropInfo(int id) const;

    // --- stored state ---
    FreeBox PlayerFreeBox() const;
    void SetPlayerFreeBox(const FreeBox& box) const;
    EndlessBoxList PlayerEndlessBoxList() const;
    void SetPlayerEndlessBoxList(const EndlessBoxList& boxes) const;
    // The day's advert fast-opens (0 on a new server day) / adds to it.
    int FastEndlessBoxCount() const;
    void SetFastEndlessBoxCount(int value) const;
    void SetFreeBoxRewardTime(const std::vector<int>& time) const;
    void SetFreeBoxAdv(bool hasSeen) const;

    // --- timers on the server clock ---
    // Seconds until the free box is available again; at most 0 when it is (none
    // collected yet, or a stored time that names no date: at once).
    long long FreeBoxRemainTime() const;
    // Seconds left on the opening slot (the first Opening one); nullopt with none.
    std::optional<long long> EndlessBoxRemainTime() const;
    // The diamond price to finish a box with `remaining` seconds left:
    // ceil(36 x remaining / 10800), at least 0.
    static int FastOpenPrice(long long remaining);

    // --- endless-box slots ---
    // A won box into the first empty slot (CanOpen, or Normal while another
    // opens or waits to be collected); false when every slot is taken.
    bool AddEndlessBox() const;
    // Slot index starts opening at time (only a CanOpen slot); the other
    // occupied slots that are not opening wait as Normal.
    bool OpenEndlessBox(int index, DateTime time) const;
    // The first Opening slot becomes CanReceive.
    bool OnEndlessBoxCoroutineOver() const;
    // The first CanReceive slot empties; every occupied slot becomes CanOpen.
    bool OnEndlessBoxReceived() const;

    // --- the weighted draw ---
    // Up to `count` distinct prizes of the list, each drawn by weight from those
    // left; stops early when no prize with a weight above 0 is left.
    std::vector<Reward> GetRandomReward(const std::vector<BoxRewardInfo>& list, int count) const;
    // The index the draw takes for the uniform number u in [0, 1]: the first prize
    // whose running weight sum exceeds total x u, else (u exactly 1) the last prize
    // whose weight is not 0; -1 when no weight is above 0.
    static int PickIndex(const std::vector<BoxRewardInfo>& list, float u);
    // One prize drawn by weight, or null.
    const BoxRewardInfo* GetRadnomRewardInfo(const std::vector<BoxRewardInfo>& list) const;
    std::vector<Reward> DrawFreeBoxRewards() const { return GetRandomReward(freeBoxPrizes_, freeBoxRewardCount); }
    std::vector<Reward> DrawEndlessBoxRewards() const {
        return GetRandomReward(endlessBoxPrizes_, endlessBoxRewardCount);
    }

    // Whether a box waits for the player.
    bool ShopRedPoint(bool isAdsReady) const;

    // --- the player's operations (tips and the reward frame through the hooks) ---
    // Diamonds for gold: refused ("Text_00034") when short, and before anything
    // is charged when the gold would pass the int range.
    bool BuyGold(int id);
    // Gold for props: refused ("Text_00033") when short, and before charging
    // when the count would pass the int range.
    bool BuyProp(int id);
    // 150 diamonds for 120 bricks; the reward, or none when refused.
    std::optional<Reward> BuyBrickBox(bool showTip);
    // The free box's advert; only a completed one marks the box watched.
    void SeeFreeBoxAdv();
    // Collects the free box when it is available and its advert was watched:
    // the prizes drawn, credited and shown; the stamp is set only when something
    // was drawn. Empty when nothing was collected.
    std::vector<Reward> GetFreeBoxRewards();
    // Starts slot index opening now (server clock).
    bool StartEndlessBox(int index);
    // The opening slot becomes ready once its time is up.
    bool EndlessBoxTimerOver();
    // Collects the ready slot: prizes drawn, slot emptied, prizes credited, the
    // day's box-mission counter raised, the reward frame shown. Empty when no
    // slot was ready.
    std::vector<Reward> GetEndlessBoxRewards();
    // Finishes the opening box for diamonds (the price of now, which is never
    // above the one the prompt showed) and collects it.
    bool FastOpenBoxWithDiamond(int diamond);
    // Finishes the opening box after a completed advert (four a server day).
    void FastOpenBoxWithAdv();

    std::function<void(const std::string& textKey)> showTip;
    std::function<void(const std::vector<Reward>& rewards, BoxType type)> showReward;

  private:
    void ShowTip(const std::string& key) const;
    void ShowReward(const std::vector<Reward>& rewards, BoxType type) const;
    static void RaiseShopInfoChanged();
    // Makes the opening slot ready and collects it.
    std::vector<Reward> FinishOpeningBox();

    std::vector<Gold> golds_;
    std::vector<Prop> props_;
    std::vector<BoxRewardInfo> freeBoxPrizes_;
    std::vector<BoxRewardInfo> endlessBoxPrizes_;
};
