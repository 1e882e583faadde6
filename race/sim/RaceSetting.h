#pragma once
// RaceSetting: the racers' tuning, shared by every racer of a race and by the
// server's replay (the same numbers on both sides, or the replay drifts).
// Durations are whole race frames of kFrameInterval so that a count-down never
// depends on how a float rounds; energy is counted in hundredths (one per frame
// of sprint) for the same reason.
#include <cstdint>

struct RaceSetting {
    static constexpr float kFrameInterval = 0.01f;  // one race frame, 100 per second
    static constexpr int32_t kFramesPerSecond = 100;

    float gravity = 20.0f;
    float standardSpeed = 8.0f;
    float sprintSpeed = 12.0f;
    float speedUpSpeed = 2.0f;
    float slowdownSpeed = -2.0f;
    int32_t changeSpeedFrames = 20;      // a speed-up pad, 0.2 s
    float jumpValue = 8.0f;
    int32_t sprintEnergyMax = 500;       // hundredths: a full sprint lasts 5 s
    int32_t rollFrames = 70;             // how long a roll keeps the racer low
    int32_t hitSlowFrames = 100;         // slowed for 1 s after an obstacle
    int32_t dizzyFrames = 100;

    // The racer's box around its feet: half width, standing and rolling height, half depth.
    float halfWidth = 0.35f;
    float standHeight = 1.6f;
    float rollHeight = 0.8f;
    float halfDepth = 0.3f;
};
