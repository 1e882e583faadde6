#pragma once
// SprintLine: the full-screen speed lines of a sprint. A node of the race HUD
// with one effect child `fx` (rays of light streaking out from the middle of
// the screen); the component registers itself as the single instance when it
// starts. Show() and Hide() switch `fx` on and off and do nothing without an
// instance. While shown the rays flicker and pulse, so the effect reads as
// speed rather than as a still picture. Shown by the sprint button; hidden when
// the player's sprint ends, when the player crosses the finish line and when a
// race gets ready.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"

namespace engine {
class Node;
}

class SprintLine : public engine::Component {
    RUNNER_FIELDS(fx);

  public:
    const char* TypeName() const override { return "SprintLine"; }
    static SprintLine* Instance();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Show();
    static void Hide();
    static bool IsShown();

    engine::Ref<engine::Node> fx;

  private:
    float time_ = 0.0f;
};
