#pragma once
// The park's part of a scenario script's state line: the current park, its
// mode, zoom and character, every park's progress and lock, the record's
// building levels and the buildings shown in the scene.
#include <nlohmann/json.hpp>

void AddParkState(nlohmann::ordered_json& state);
