#include "race/TrackCurve.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"

using namespace engine;

namespace {

glm::vec4 Bend() { return RenderSystem::Instance().Renderer().GetGlobalVector(TrackCurve::kBend); }
void SetBend(const glm::vec4& v) { RenderSystem::Instance().SetGlobalVector(TrackCurve::kBend, v); }

}  // namespace

void TrackCurve::Start() {
    if (playOnStart) StartCurve();
}

void TrackCurve::StartCurve() {
    total_ = static_cast<float>(Random::Range(10, 20));
    from_ = Bend();
    // x is drawn and given its side first, then y.
    float x = static_cast<float>(Random::Range(20, 40));
    if (!(Random::Value() > 0.5f)) x = -x;
    float y = static_cast<float>(Random::Range(10, 20));
    if (!(Random::Value() > 0.5f)) y = -y;
    to_ = glm::vec4(x, y, 0.0f, 0.0f);
    elapsed_ = 0.0f;
    running_ = true;
}

void TrackCurve::StopCurve() { running_ = false; }

void TrackCurve::ResetCurve() {
    running_ = false;
    SetBend(glm::vec4(0.0f));
}

void TrackCurve::Update() {
    if (!running_) return;
    // The blend ends a tenth of a second early, as the bend's transitions do.
    const float end = total_ - 0.1f;
    if (elapsed_ < end) {
        if (isPause) return;
        elapsed_ += Time::DeltaTime();
        SetBend(from_ + (to_ - from_) * (elapsed_ / end));
        return;
    }
    StartCurve();
}
