#pragma once
// AdsController: the game's gate to the channel's rewarded adverts, the
// main-menu advert's prize table ("Data/AdsRewardInfo") and its daily allowance.
// Only PlayResult::OK pays anywhere in the game. One per engine context, made on
// first use (which reads the table); reached through the GameManager.
//
// The allowance: at most kMaxDailyRewards main-menu advert rewards per server
// day, counted under "MainAdsRewardCount" + the user id and reset by the day
// stamp "MainAdsRewardCount" on the server clock.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "economy/AdsReward.h"
#include "economy/Reward.h"

class AdsController {
  public:
    static constexpr const char* kTablePath = "Data/AdsRewardInfo";
    static constexpr int kMaxDailyRewards = 8;

    static AdsController& Instance();
    AdsController();

    // Reads the table (a missing one logs "Load File Error!" and leaves no prizes).
    void LoadTable();
    // Uses this table text instead (tests and tools).
    void LoadFromText(std::string_view json);
    const std::vector<AdsReward>& Rewards() const { return rewards_; }
    float TotalWeight() const { return totalWeight_; }

    // Whether a rewarded advert can be shown; cb hears it, possibly later.
    void IsReady(std::function<void(bool)> cb);
    // Shows a rewarded advert; HandleShowResult hears how it ended once it closed.
    void ShowAd(std::function<void(PlayResult)> HandleShowResult);

    // Main-menu advert rewards taken today (0 on a new server day).
    int MainAdsRewardCount() const;
    // Adds to today's count (on a new server day the count becomes the value).
    void SetMainAdsRewardCount(int value) const;

    // The weighted draw of one prize: null when no prize can be drawn (an empty
    // table, or every weight 0).
    const AdsReward* GetRadnomAdsReward() const;
    // The same draw for the uniform number u in [0, 1]: r = total weight x u; the
    // first prize whose running sum of weights exceeds r, else (u exactly 1) the
    // last prize whose weight is not 0.
    const AdsReward* PickByWeight(float u) const;
    // The drawn prize's reward id with a count between its minimum and maximum;
    // none when nothing can be drawn.
    std::optional<Reward> GetMainAdsReward() const;

    // The main-menu advert button: refuses past the allowance ("Text_00060"),
    // asks whether an advert is ready ("Text_00061" when not), shows it and on OK
    // counts it, credits a drawn prize, raises onAdsFinished and
    // onRedPointChanged and shows the prize.
    void PlayMainAdsReward();
    // The prize the last main-menu advert paid (this session), or none.
    const std::optional<Reward>& LastMainAdsReward() const { return lastReward_; }
    // cb hears true exactly when an advert is ready and today's allowance is not used up.
    void AdsRedPoint(std::function<void(bool)> cb);

    // How the outcome reaches the player. Unset, a tip goes to the game's message
    // box and the prize to the log (the reward frame sets showReward).
    std::function<void(const std::string& textKey)> showTip;
    std::function<void(const Reward& reward, BoxType type)> showReward;

  private:
    void ShowTip(const std::string& key) const;
    void OnMainAdvertEnded(PlayResult result);

    std::vector<AdsReward> rewards_;
    float totalWeight_ = 0.0f;
    std::optional<Reward> lastReward_;
};
