#pragma once
// The state line's keys of a run and the frames around it: "run" (the run
// frame's revive offer, panels, speed factor and the world bend), "result" (what
// the result frame settled) and "props" (the player's prop counts), each
// present only while it means something.
#include <nlohmann/json.hpp>

void AddRunState(nlohmann::ordered_json& state);
