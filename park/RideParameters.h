#pragma once
// RideParameters: the two parameters of the rides' animator controllers, as
// hashes. "PlaygroundState" is the ride's phase request (0 run up, 1 ride,
// 2 slow down), "PlaygroundTime" the seconds the riding lasts (negative: the
// riding state draws them).
#include <cstdint>

#include "platform/core/NameHash.h"

struct RideParameters {
    static int32_t State() {
        static const int32_t hash = engine::NameHash("PlaygroundState");
        return hash;
    }
    static int32_t Time() {
        static const int32_t hash = engine::NameHash("PlaygroundTime");
        return hash;
    }
};
