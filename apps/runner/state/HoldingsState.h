#pragma once
// What the record holds of every reward id, for a scenario script that checks
// a payout whose prizes are drawn at random: the test-only step
// `mark-holdings` remembers the holdings, and the state line's `holdings`
// then gives what changed since (`changed`, reward id -> difference) and
// whether that is exactly what the open reward frame shows (`matchReward`:
// every prize credited once, nothing else touched). Stateless apart from the
// one remembered snapshot; used by ScriptRunner and ScenarioScript.
#include <string>

#include <nlohmann/json.hpp>

void AddHoldingsState(nlohmann::ordered_json& s);
bool IsHoldingsStep(const std::string& name);
// Plays the step; empty on success, else what went wrong.
std::string PlayHoldingsStep();
