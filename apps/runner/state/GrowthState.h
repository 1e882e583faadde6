#pragma once
// The character-growth part of the scenario runner's state line: the current
// role and pet, what is worn and selected, the skill clips, each power-up's
// seconds as a pickup would get them now, today's free draw, and the longest
// power-up the autopilot has seen set (when it plays).
#include <nlohmann/json.hpp>

class Autopilot;

void AddGrowthState(nlohmann::ordered_json& s, const Autopilot* pilot);
