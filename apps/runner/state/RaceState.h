#pragma once
// The race's part of a scenario script's state line (only in "SceneRace"): the
// race's state and frame, each racer's lane, z and time, the player's place on
// the mini-map, the camera's pose, what the HUD shows (countdown, sprint line,
// sky, podium order and rewards) and where the podium put the racers.
#include <nlohmann/json.hpp>

void AddRaceState(nlohmann::ordered_json& state);
