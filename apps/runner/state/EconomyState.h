#pragma once
// The economy's part of a scenario script: its keys of the state line and its
// test-only steps (`open-panel NAME` opens the main menu's missions or welfare
// panel alone over the current frame; `win-box` stores an endless box as the
// end of a winning run does; `record-run` feeds the day's missions with the run
// being played as the end of a run does; `set-missions ID...` makes today's
// missions these rows of the table). Stateless functions used by ScriptRunner
// and ScenarioScript.
#include <string>

#include <nlohmann/json.hpp>

struct ScenarioStep;

// Adds "economy": currencies owned, props, the endless-box slots, the free box,
// the day's missions, sign-in and the month card, and the reward frame's rewards.
void AddEconomyState(nlohmann::ordered_json& s);
bool IsEconomyStep(const std::string& name);
// The step's argument check: empty when it is well formed.
std::string CheckEconomyStep(const ScenarioStep& s);
// Plays the step; empty on success, else what went wrong.
std::string PlayEconomyStep(const ScenarioStep& s);
