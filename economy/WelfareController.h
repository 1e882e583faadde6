#pragma once
// WelfareController: the daily sign-in over the table "Data/WelfareInfo", shown
// seven entries a page, and the month card's daily diamonds. One per engine
// context, made on first use (which reads the table); reached through the
// GameManager, whose welfare operations forward here.
//
// Sign-in state is in the settings store ("SignInDayCount" and
// "LastestSignInDate" + the user id, the device-wide "SevenCountDate"); the month
// card's dates are in the player record. Both claims compare a stored date with
// today's server date (TimeController) whenever asked: nothing resets at midnight.
// Each claim checks itself whether it may be made (a button's state is not
// trusted), and records the claim before, or in the same save as, its reward.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "economy/Reward.h"
#include "economy/Welfare.h"

class WelfareController {
  public:
    static constexpr const char* kTablePath = "Data/WelfareInfo";
    static constexpr int welfareRound = 7;
    static constexpr int monthCardDiamonds = 20;
    static constexpr int monthCardDays = 30;

    static WelfareController& Instance();
    WelfareController();

    void LoadTable();
    void LoadFromText(std::string_view json);
    const std::vector<Welfare>& Table() const { return table_; }

    // Sign-ins so far over all cycles (never below 0); setting a multiple of
    // seven also stores today's date as "SevenCountDate".
    int SignInDayCount() const;
    void SetSignInDayCount(int value) const;
    std::string LastestSignInDate() const;
    void SetLastestSignInDate(const std::string& date) const;
    std::string SevenCountDate() const;
    void SetSevenCountDate(const std::string& date) const;
    bool CheckSevenCountDate() const;

    // The page of (up to) seven entries to show; empty without a table.
    std::vector<Welfare> GetWelfare() const;
    bool IsSignIn(int id) const;
    int SignInDay(int id) const;
    // A date differing from the last sign-in's, with a table to sign in from.
    bool CanSignIn(const std::string& date) const;
    // Records a sign-in on date and returns its reward (none without a table).
    std::optional<Reward> GetReward(const std::string& date) const;

    // Today's server date, "yyyyMMdd".
    static std::string Today();
    // The player's sign-in for today: refused when CanSignIn(today) is false.
    std::optional<Reward> GetSignInReward();

    // Days left on the month card: -1 without one; 29 on its first day, 0 on its
    // thirtieth, negative after.
    int MonthCardRemainTime() const;
    // A claim date stored that is not today, on a card still running.
    bool CanGetMonthCardReward() const;
    // 20 diamonds once a day while the card runs; false when refused.
    bool ReceiveMonthCardReward();

    std::function<void(const std::vector<Reward>& rewards, BoxType type)> showReward;

  private:
    void ShowReward(const Reward& reward) const;

    std::vector<Welfare> table_;
};
