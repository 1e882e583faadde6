#pragma once
// The state line's keys of the channel bridge, the advert allowance and the
// play-time limits: "channel" (the bridge's channel), "MainAdsRewardCount"
// (main-menu advert rewards taken today, once a player is logged in and the
// server clock is set), "personType" and "playTime" (the play-time counter's,
// "None" and -1 while nobody is counted).
#include <nlohmann/json.hpp>

void AddOnlineState(nlohmann::ordered_json& state);
