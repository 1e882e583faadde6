#pragma once
// Time: the engine clock as game code reads it. The frame delta is clamped to a
// maximum and scaled by the time scale (0 stops scaled time: timed waits and
// fixed steps stop too); the unscaled delta and real time are not scaled.
// During FixedUpdate, DeltaTime() answers the fixed step.
#include <cstdint>

namespace engine {

// The clock's state, one per engine context; advanced by the main loop.
struct TimeState {
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float fixedDeltaTime = 0.02f;
    int maxFixedStepsPerFrame = 8;

    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    double time = 0.0;                  // scaled seconds since start
    double unscaledTime = 0.0;          // unscaled (clamped) seconds since start
    double realtimeSinceStartup = 0.0;  // real seconds since start
    double fixedTime = 0.0;
    int64_t frameCount = 0;
    bool inFixedStep = false;

    // Advances by one display frame of `realDelta` seconds.
    void BeginFrame(double realDelta);
};

class Time {
  public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float SmoothDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float dt);
    static int64_t FrameCount();
    // Scaled seconds since start.
    static double TimeSinceStart();
    static double UnscaledTimeSinceStart();
    static double RealtimeSinceStartup();
};

}  // namespace engine
