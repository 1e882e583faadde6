#include "apps/runner/state/OnlineState.h"

#include <string>

#include "core/GameManager.h"
#include "core/TimeController.h"
#include "economy/AdsController.h"
#include "online/AntiAddictSystem.h"
#include "online/SDKManagerCopy.h"

namespace {

template <size_t N>
std::string Named(const char* const (&names)[N], int value) {
    return value >= 0 && value < static_cast<int>(N) ? names[value] : std::to_string(value);
}

}  // namespace

void AddOnlineState(nlohmann::ordered_json& state) {
    static const char* const kChannels[] = {"PC", "YYB", "XiaoMi", "OPPO", "VIVO", "HW", "IOS", "Google"};
    static const char* const kPersons[] = {"None", "Adult", "Child", "Guest"};
    if (const SDKManagerCopy* bridge = SDKManagerCopy::existing())
        state["channel"] = Named(kChannels, static_cast<int>(bridge->channelType));
    // The day counter is per player and reset by the server clock: only once a
    // player is logged in and the clock is set (reading it stamps the day).
    if (const GameManager* gm = GameManager::Instance();
        gm && !gm->UserID.empty() && TimeController::Instance().IsSet())
        state["MainAdsRewardCount"] = AdsController::Instance().MainAdsRewardCount();
    const AntiAddictSystem* limits = AntiAddictSystem::existing();
    const bool counting = limits && limits->data;
    state["personType"] = Named(kPersons, static_cast<int>(counting ? limits->data->personType : PersonType::None));
    state["playTime"] = counting ? limits->data->playTime : -1;
}
