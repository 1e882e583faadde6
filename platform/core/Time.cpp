/*
 * Advances the engine clock once per frame and answers the static Time queries from the current
 * engine's TimeState. BeginFrame derives the clamped, scaled and smoothed deltas in that order,
 * each from the one before, while real time takes the raw delta.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

void TimeState::BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    realtimeSinceStartup += realDelta;
    // With a maximum of 1/3, a time scale of 0.5 and a real delta of 0.5 s, the unscaled delta is
    // 0.333 and the scaled one 0.167, while real time gains the full 0.5.
    float clamped = std::min(static_cast<float>(realDelta), maximumDeltaTime);
    unscaledDeltaTime = clamped;
    unscaledTime += clamped;
    deltaTime = clamped * timeScale;
    time += deltaTime;
    // Exponential smoothing over roughly the last ten frames.
    smoothDeltaTime = frameCount == 0 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.2f;
    // Counted last, so the first frame still sees 0 above and seeds the smoothed delta directly.
    ++frameCount;
}

namespace {
TimeState& T() {
    return Engine::Current().GetTime();
}
}  // namespace

float Time::DeltaTime() {
    return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::SmoothDeltaTime() {
    return T().smoothDeltaTime;
}
float Time::FixedDeltaTime() {
    return T().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float dt) {
    T().fixedDeltaTime = std::max(0.0001f, dt);
}
float Time::TimeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, so scaled time can stop but not run backwards.
    T().timeScale = std::max(0.0f, scale);
}
float Time::MaximumDeltaTime() {
    return T().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float dt) {
    T().maximumDeltaTime = std::max(0.0001f, dt);
}
int64_t Time::FrameCount() {
    return T().frameCount;
}
double Time::TimeSinceStart() {
    return T().inFixedStep ? T().fixedTime : T().time;
}
double Time::UnscaledTimeSinceStart() {
    return T().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return T().realtimeSinceStartup;
}

}  // namespace engine
