#pragma once
// The daily missions' records, owned by MissionController:
//   MissionData   a row of "Data/MissionInfo" (its rewards as "|"-separated lists;
//                 the table's last row is the final reward of the day);
//   Mission       one mission of the day with its progress, as stored;
//   TodayMission  the day's missions as kept under "TodayMissions" + the user id.
// A mission's id is its kind: it names the day counter that measures it.
#include <string>
#include <vector>

#include "economy/Reward.h"
#include "platform/core/Reflect.h"

struct MissionData {
    int id = 0;
    std::string description;  // text key
    int targetCount = 0;
    std::string rewardID;     // "0|3"
    std::string rewardCount;  // "500|2"
    RUNNER_FIELDS(id, description, targetCount, rewardID, rewardCount);
};

struct Mission {
    int id = 0;
    int curCount = 0;
    int targetCount = 0;
    bool isRewardReceived = false;
    std::string description;
    std::vector<Reward> rewardList;
    bool IsComplete() const { return curCount >= targetCount; }
    RUNNER_FIELDS(id, curCount, targetCount, isRewardReceived, description, rewardList);
};

struct TodayMission {
    std::vector<Mission> missions;
    RUNNER_FIELDS(missions);
};
