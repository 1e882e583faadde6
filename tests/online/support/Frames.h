#pragma once
// Frame helpers for the online tests: engine frames of a fixed 1/30 s with a
// short real sleep in each, so that loopback transfers make progress while the
// engine's clock (and so every back-off) advances by exactly one step a frame.
#include <chrono>
#include <string>
#include <thread>

#include "platform/core/Engine.h"

namespace online_test {

constexpr double kFrame = 1.0 / 30.0;

// Runs frames until done() or maxFrames; returns whether done() came true.
template <class F>
bool RunFramesUntil(engine::Engine& engine, F done, int maxFrames, int sleepMicros = 1000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine.RunFrame(kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(sleepMicros));
    }
    return done();
}

inline void RunFrames(engine::Engine& engine, int frames, int sleepMicros = 1000) {
    RunFramesUntil(
        engine, [] { return false; }, frames, sleepMicros);
}

// A player record in its JSON form, keys in field order, with the given counter and gold.
inline std::string RecordText(unsigned checkId, int gold) {
    return "{\"checkID\":" + std::to_string(checkId) + ",\"totalGold\":" + std::to_string(gold) +
           ",\"totalDiamond\":0,\"totalBrick\":0,\"highestScore\":0,\"scoreCoefficient\":0,"
           "\"goldCoefficient\":0,\"monthCardBuyTime\":[],\"monthCardReceiveTime\":[],\"totalSkillClip\":[],"
           "\"totalPetClip\":[],\"totalPropsCount\":[],\"funBuildingCurLevel\":[0,0,0,0,5],"
           "\"foodBuildingCurLevel\":[],\"curEquipData\":[{\"equipID\":100,\"curSkillLevel\":0,"
           "\"curSuitLevel\":0,\"unlock\":true,\"isEquip\":true}],\"curPetData\":[]}";
}

}  // namespace online_test
