#pragma once
// The shop's catalogue rows and its stored box state, plain records owned by
// ShopController:
//   Gold           a gold pack of "Data/ShopGoldInfo" (diamonds for gold);
//   Prop           a prop pack of "Data/ShopPropsInfo" (gold for a reward);
//   BoxRewardInfo  one prize of "Data/FreeBoxInfo" or "Data/EndlessBoxInfo";
//   FreeBox        the free box as kept under "PlayerFreeBox";
//   EndlessBox     one endless-box slot; EndlessBoxList the slots as kept under
//                  "PlayerEndlessBoxList" (a new list has four empty slots).
// Times are lists of year, month, day, hour, minute, second on the server clock.
#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/core/Reflect.h"

struct Gold {
    int id = 0;
    int cost = 0;         // diamonds
    int rewardCount = 0;  // gold given
    std::string title;
    std::string icon;
    RUNNER_FIELDS(id, cost, rewardCount, title, icon);
};

struct Prop {
    int id = 0;  // also the prop index 0 to 3
    std::string title;
    std::string summary;
    int cost = 0;  // gold
    int rewardID = 0;
    int rewardCount = 0;
    RUNNER_FIELDS(id, title, summary, cost, rewardID, rewardCount);
};

struct BoxRewardInfo {
    int id = 0;
    int rewardID = 0;
    int rewardMinCount = 0;
    int rewardMaxCount = 0;
    float weight = 0.0f;
    RUNNER_FIELDS(id, rewardID, rewardMinCount, rewardMaxCount, weight);
};

struct FreeBox {
    bool hasSeenAdv = false;
    std::vector<int> getRewardTime;  // empty until the first collection
    RUNNER_FIELDS(hasSeenAdv, getRewardTime);
};

struct EndlessBox {
    int status = static_cast<int>(EndlessBoxStatus::Unavailable);  // an EndlessBoxStatus
    std::vector<int> openTime;                                      // empty for a slot that never opened
    EndlessBoxStatus Status() const { return static_cast<EndlessBoxStatus>(status); }
    RUNNER_FIELDS(status, openTime);
};

struct EndlessBoxList {
    static constexpr int kSlotCount = 4;
    std::vector<EndlessBox> list = std::vector<EndlessBox>(kSlotCount);
    RUNNER_FIELDS(list);
};
